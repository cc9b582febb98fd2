#pragma once

#include "FakeService.h"

#include <QDir>
#include <optional>

// The invest, borrow and service tabs' side of the sample service: the
// picture links by kind ("picLink" type "1" the service tab, "7" the
// borrow page; any other kind, the mall's "3" included, is left to the
// plain fixture).
class SampleTabs
{
public:
    static std::optional<FakeService::Answer> answer(const QDir &fixtures, const FakeService::Request &request);
};
