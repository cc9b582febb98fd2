/*
 * Turns every proposed change of the text into one replaced span and lets the filter veto it. The
 * validator set in the constructor hands each candidate text to accepts, which compares it with
 * m_current (the text as of the last textChanged), derives start, length and replacement through
 * diff, and asks the filter.
 */
#include "platform/FilteredLineEdit.h"

#include <QValidator>

// The line edit runs its validator on every edit before the change lands
// and undoes the edit itself when it is refused; text set from code is not
// refused.
class FilteredLineEditValidator : public QValidator
{
public:
    explicit FilteredLineEditValidator(FilteredLineEdit *edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }
    State validate(QString &input, int &) const override
    {
        // Only Acceptable or Invalid is returned, never Intermediate, so a change either lands
        // whole or not at all.
        return m_edit->accepts(input) ? Acceptable : Invalid;
    }

private:
    FilteredLineEdit *m_edit;
};

FilteredLineEdit::FilteredLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FilteredLineEditValidator(this));
    // m_current must follow every landed change, text set from code included, or the next diff
    // would be taken against stale text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_current = text; });
}

void FilteredLineEdit::diff(const QString &before, const QString &after, int *start, int *length,
                            QString *replacement)
{
    int head = 0;
    const int shorter = int(qMin(before.size(), after.size()));
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    // The tail is capped at shorter - head so head and tail never overlap. Example: "abc" to
    // "abbc" gives head 2, tail 1, so start 2, length 0, replacement "b".
    int tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    *start = head;
    *length = int(before.size()) - head - tail;
    *replacement = after.mid(head, after.size() - head - tail);
}

bool FilteredLineEdit::accepts(const QString &next) const
{
    // An unchanged text has nothing to refuse.
    if (!m_filter || next == m_current)
        return true;
    int start = 0, length = 0;
    QString replacement;
    diff(m_current, next, &start, &length, &replacement);
    return m_filter(m_current, start, length, replacement);
}

bool FilteredLineEdit::withinLength(const QString &current, int length, const QString &replacement, int limit)
{
    // A pure deletion passes even when the text is already over the limit, so an overlong text can
    // still be shortened.
    if (length > 0 && replacement.isEmpty())
        return true;
    return current.size() + replacement.size() - length <= limit;
}

FilteredLineEdit::Filter FilteredLineEdit::maxLength(int limit)
{
    return [limit](const QString &current, int, int length, const QString &replacement) {
        return withinLength(current, length, replacement, limit);
    };
}
