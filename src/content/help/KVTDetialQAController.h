/*
 * Declares the help question detail page. It keeps the last question it was given and its two
 * labels, which stay null until the view loads.
 */
#pragma once

#include "content/help/KVTQuestion.h"
#include "ui/KVTBaseViewController.h"

class QLabel;

// One question of the help centre with its answer.
class KVTDetialQAController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTDetialQAController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTDetialQAController"); }

    void setQuestion(const KVTQuestion &question);
    KVTQuestion question() const { return m_question; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detialLabel() const { return m_detialLabel; }

protected:
    void viewDidLoad() override;

private:
    KVTQuestion m_question;
    // Tells viewDidLoad whether m_question holds a question to show.
    bool m_hasQuestion = false;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detialLabel = nullptr;
};
