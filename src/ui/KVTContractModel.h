#pragma once

#include <QObject>
#include <QString>

// A document the service sends for the document page (member agreement,
// points rules, card notice): its title and its body as HTML. Filled from an
// answer's "data" by JsonMapper; the keys equal the field names.
struct KVTContractModel
{
    Q_GADGET
    Q_PROPERTY(QString pact_title MEMBER pact_title)
    Q_PROPERTY(QString pact_cont MEMBER pact_cont)

public:
    QString pact_title;
    QString pact_cont;

    bool operator==(const KVTContractModel &) const = default;
};
