/*
 * Maps a JSON object onto a question through JsonMapper.
 */
#include "content/help/KVTQuestion.h"

#include "service/JsonMapper.h"

KVTQuestion KVTQuestion::fromJson(const QJsonObject &object)
{
    return JsonMapper::fromJson<KVTQuestion>(object);
}
