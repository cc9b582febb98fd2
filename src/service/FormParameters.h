#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

// The form of one service request: text keys and text values in the order
// they were added.
//
// Built with add(), the list ends at the first missing value: a missing
// value (std::nullopt or a null QString) drops itself and every pair added
// after it. The empty text is a value and is sent, so write it as a non-null
// QString (QString(""), QStringLiteral("")).
//
// set() and remove() edit a finished list by key and ignore that rule.
class FormParameters
{
public:
    using Item = std::pair<QString, QString>;

    FormParameters() = default;
    FormParameters(std::initializer_list<std::pair<QString, std::optional<QString>>> pairs);

    // Appends key/value unless the list has ended; a missing value ends it.
    // A key already present takes the new value in its old place.
    FormParameters &add(const QString &key, const std::optional<QString> &value);
    // Sets a key's value in place, or appends it; reopens nothing.
    FormParameters &set(const QString &key, const QString &value);
    // Adds every pair of another list over this one (set() semantics).
    FormParameters &merge(const FormParameters &other);
    void remove(const QString &key);

    bool contains(const QString &key) const;
    // The value of key, or a null QString when absent.
    QString value(const QString &key) const;
    const QList<Item> &items() const { return m_items; }
    QStringList keys() const;
    QStringList values() const;
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // True once a missing value has ended the list.
    bool isEnded() const { return m_ended; }

    // application/x-www-form-urlencoded in UTF-8: every byte outside
    // A-Z a-z 0-9 - . _ ~ is percent-encoded, blanks included.
    QByteArray toFormBody() const;
    static QByteArray percentEncode(const QString &text);

    bool operator==(const FormParameters &other) const { return m_items == other.m_items; }

private:
    qsizetype indexOf(const QString &key) const;

    QList<Item> m_items;
    bool m_ended = false;
};
