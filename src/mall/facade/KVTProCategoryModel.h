#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

// A goods category: a block of the mall home, or a row of the category
// browser.
struct KVTProCategoryModel
{
    Q_GADGET
    Q_PROPERTY(QString productcategoryid MEMBER productcategoryid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString displayOrder MEMBER displayOrder)
    Q_PROPERTY(QJsonObject categorypic MEMBER categorypic)

public:
    QString productcategoryid;
    QString name;
    QString displayOrder;
    // Set by the screen, never read from the answer's keys: the mall home
    // puts KVTModuleProductModel entries here, the category browser its
    // second-level KVTProCategoryModel records and their KVTProductModel goods.
    QVariantList productsArray;
    // The category's picture record; null gives the empty object.
    QJsonObject categorypic;
    bool isSelected = false;

    // Fills the listed keys that object carries on top of what the record
    // holds; other keys are dropped.
    void fill(const QJsonObject &object);
    static KVTProCategoryModel fromJson(const QJsonObject &object);

    // The entries of productsArray that hold a T, in order.
    template <class T>
    QList<T> productsAs() const
    {
        QList<T> out;
        for (const QVariant &entry : productsArray) {
            if (entry.metaType() == QMetaType::fromType<T>())
                out.append(entry.value<T>());
        }
        return out;
    }
    template <class T>
    void setProducts(const QList<T> &products)
    {
        productsArray.clear();
        for (const T &product : products)
            productsArray.append(QVariant::fromValue(product));
    }

    bool operator==(const KVTProCategoryModel &) const = default;
};
