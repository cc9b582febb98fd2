/*
 * Shows one help question as a bold title and its answer, stacked in a white page that scrolls
 * only vertically. setQuestion may come before or after viewDidLoad: the question is kept and put
 * into the labels once they exist.
 */
#include "content/help/KVTDetialQAController.h"

#include "platform/Storyboard.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Lets Storyboard::instantiate build this page from the "More" and "DetialQAController" names.
Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("DetialQAController"),
                                      [] { return new KVTDetialQAController; });

// Builds a wrapping label that can be selected with the mouse, with the given object name, pixel
// size and text colour.
QLabel *textLabel(QWidget *parent, const QString &name, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Service texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}
} // namespace

KVTDetialQAController::KVTDetialQAController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("问题详情"));
}

void KVTDetialQAController::setQuestion(const KVTQuestion &question)
{
    m_question = question;
    m_hasQuestion = true;
    // Before viewDidLoad the labels are null, so the text waits in m_question.
    if (m_titleLabel) {
        m_titleLabel->setText(question.title);
        m_detialLabel->setText(question.content);
    }
}

void KVTDetialQAController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *outer = new QVBoxLayout(view());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(view());
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable page follows the viewport's width, so with the horizontal bar off, long text
    // wraps instead of running sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("questionPage"));
    page->setStyleSheet(QStringLiteral("#questionPage { background: white; }"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(15, 20, 15, 20);
    layout->setSpacing(15);
    m_titleLabel = textLabel(page, QStringLiteral("titleLabel"), 17, QColor(35, 35, 35));
    // Bold is added after textLabel so the font keeps its 17-pixel size.
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_detialLabel = textLabel(page, QStringLiteral("detialLabel"), 15, QColor(102, 102, 102));
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_detialLabel);
    // Keeps the labels at the top when the text is short.
    layout->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    // Fills in a question that was set before the view was built.
    if (m_hasQuestion) {
        m_titleLabel->setText(m_question.title);
        m_detialLabel->setText(m_question.content);
    }
}
