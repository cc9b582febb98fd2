#pragma once

#include <QString>

namespace KVTMD5 {

// MD5 of the text's UTF-8 bytes (up to the first zero byte) as 32
// lower-case hexadecimal digits. Every password travels this way.
QString md5(const QString &text);

} // namespace KVTMD5
