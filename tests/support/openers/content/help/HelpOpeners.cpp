// The answer page of the help centre's first question.
#include "SampleOpeners.h"

#include "content/help/KVTDetialQAController.h"
#include "content/help/KVTQuestion.h"
#include "service/FormParameters.h"

namespace {
// Registers the help answer opener when the program starts; a screen of another type gets nothing.
const bool answer = SampleOpeners::add(QStringLiteral("More/DetialQAController"), [](Screen *screen) {
    auto *page = qobject_cast<KVTDetialQAController *>(screen);
    if (!page)
        return;
    FormParameters form;
    // The help list is asked with an empty title, and the page gets the first question postFirst
    // returns.
    form.add(QStringLiteral("title"), QStringLiteral(""));
    page->setQuestion(KVTQuestion::fromJson(SampleOpeners::postFirst(QStringLiteral("helpPages"), form)));
});
} // namespace
