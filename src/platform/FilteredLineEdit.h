#pragma once

#include <QLineEdit>
#include <functional>

// A line edit that asks before every change of its text, however it comes
// (typing, paste, input-method commit, replacing a selection, drop): the
// change is handed over as (current text, replaced start, replaced length,
// inserted text) and refused as a whole when the filter says no.
class FilteredLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using Filter = std::function<bool(const QString &current, int start, int length, const QString &replacement)>;

    explicit FilteredLineEdit(QWidget *parent = nullptr);
    void setFilter(Filter filter) { m_filter = std::move(filter); }

    // The edit that turns `before` into `after`: the part between their
    // common head and common tail.
    // The length rule of limited fields: deleting is always allowed,
    // anything else only while the text stays within limit characters.
    static bool withinLength(const QString &current, int length, const QString &replacement, int limit);
    static Filter maxLength(int limit);

    static void diff(const QString &before, const QString &after, int *start, int *length, QString *replacement);

private:
    friend class FilteredLineEditValidator;
    bool accepts(const QString &next) const;

    Filter m_filter;
    QString m_current; // the text as last changed, kept by textChanged
};
