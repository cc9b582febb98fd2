#pragma once

#include <QString>

class KVTBaseViewController;
class PagedListController;

// The member's paged lists ask alike: "userId", "pageIndex" and "pageSize"
// through the request manager, under the screen's progress overlay, with a
// toast for a refusal ("errorMessage") or a transport failure.
class PagedListBinding
{
public:
    static void bind(KVTBaseViewController *screen, PagedListController *list, const QString &path, int pageSize);
};
