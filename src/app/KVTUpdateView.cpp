/*
 * Builds the fixed-size update prompt: a header holding a fixed title and the version label, a
 * read-only text area for the change list that takes all spare height, and a bar holding four
 * hidden buttons. The caller fills versionLabel and updateListView and shows either the single
 * update button or the cancel, divider and confirm trio. paintEvent draws the white card and the
 * header gradient behind the child widgets.
 */
#include "app/KVTUpdateView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Shared by the header widget's height and the gradient band in paintEvent; the two must stay
// equal for the white title text to sit on the band.
constexpr int kHeaderHeight = 96;
constexpr int kRadius = 8;
// Start colour of the header gradient; the style sheet gives the confirm and single buttons the
// same colour in hex.
const QColor kAccent(255, 120, 47);
} // namespace

KVTUpdateView::KVTUpdateView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KVTUpdateView"));
    setFixedSize(kWidth, kHeight);
    // Rules are matched by the object names set below (title, version, cancel, confirm, single,
    // vLine), so renaming a widget drops its style.
    setStyleSheet(QStringLiteral(
        "QLabel#title { color: white; font-size: 18px; font-weight: bold; }"
        "QLabel#version { color: white; font-size: 13px; }"
        "QTextEdit { border: none; background: transparent; color: #4a4a4a; font-size: 13px; }"
        "QPushButton { border: none; border-top: 1px solid #e5e5e5; font-size: 15px; min-height: 44px; }"
        "QPushButton#confirm, QPushButton#single { color: #ff782f; }"
        "QPushButton#cancel { color: #666666; }"
        "QFrame#vLine { background: #e5e5e5; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 22, 16, 14);
    auto *title = new QLabel(QStringLiteral("发现新版本"), header);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    versionLabel = new QLabel(header);
    versionLabel->setObjectName(QStringLiteral("version"));
    // Plain text, so a version string from the service is shown literally rather than read as
    // markup.
    versionLabel->setTextFormat(Qt::PlainText);
    versionLabel->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(title);
    headerLayout->addWidget(versionLabel);
    layout->addWidget(header);

    updateListView = new QTextEdit(this);
    updateListView->setReadOnly(true);
    // With read-only and mouse-only selection, the change list can be selected and copied but not
    // edited or given rich content.
    updateListView->setAcceptRichText(false);
    updateListView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    updateListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateListView->setContentsMargins(0, 0, 0, 0);
    // Insets the text by 14 pixels inside the document, since the widget's own margins are zero.
    updateListView->document()->setDocumentMargin(14);
    layout->addWidget(updateListView, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    cancleBtn = new QPushButton(QStringLiteral("以后再说"), this);
    cancleBtn->setObjectName(QStringLiteral("cancel"));
    vLine = new QFrame(this);
    vLine->setObjectName(QStringLiteral("vLine"));
    vLine->setFixedWidth(1);
    confirmBtn = new QPushButton(QStringLiteral("立即更新"), this);
    confirmBtn->setObjectName(QStringLiteral("confirm"));
    singleUpdateBtn = new QPushButton(QStringLiteral("立即更新"), this);
    singleUpdateBtn->setObjectName(QStringLiteral("single"));
    // All four start hidden, so no button shows until the caller picks a form.
    for (QWidget *w : {static_cast<QWidget *>(cancleBtn), static_cast<QWidget *>(vLine),
                       static_cast<QWidget *>(confirmBtn), static_cast<QWidget *>(singleUpdateBtn)}) {
        buttons->addWidget(w);
        w->hide();
    }
    // Keeps the bar's height while no form is chosen yet.
    auto *bar = new QWidget(this);
    // 45 is a button's 44-pixel minimum height plus its 1-pixel top border.
    bar->setFixedHeight(45);
    bar->setLayout(buttons);
    layout->addWidget(bar);
}

KVTUpdateView *KVTUpdateView::loadFromNib(QWidget *parent)
{
    // The parent owns the view through Qt's object tree; AppDelegate passes its dimming view, so
    // deleting that view deletes the prompt too.
    return new KVTUpdateView(parent);
}

void KVTUpdateView::paintEvent(QPaintEvent *)
{
    // A white card with rounded corners; everything drawn is clipped to it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(card);
    p.fillRect(rect(), Qt::white);
    QLinearGradient band(0, 0, width(), kHeaderHeight);
    band.setColorAt(0, kAccent);
    band.setColorAt(1, QColor(255, 183, 28));
    p.fillRect(QRect(0, 0, width(), kHeaderHeight), band);
    // Clipping is turned off so the 1-pixel white outline is drawn across the whole card edge, not
    // only the half inside the path.
    p.setClipping(false);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
}
