/*
 * Wraps an AlertPanel with handlers chosen per constructor: each constructor records its button
 * layout in m_tag, creates the panel and attaches to its click and cancel signals. Clicks are
 * routed by index and m_tag; index 0 always goes to the cancel handler, index 1 to the plain or
 * text handler according to the layout. Destroying the wrapper closes a panel still open.
 */
#include "ui/STAlertView.h"

#include "platform/AlertPanel.h"

STAlertView::STAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                         std::function<void()> cancelButtonBlock, QObject *parent)
    : QObject(parent)
    , m_tag(OneButton)
    , m_cancelBlock(std::move(cancelButtonBlock))
{
    // With the OneButton tag only index 0 has a handler; any other index matches no branch and
    // runs nothing.
    attach(new AlertPanel(title, message, {cancelButtonTitle}));
}

STAlertView::STAlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                         const QString &otherButtonTitles, std::function<void()> cancelButtonBlock,
                         std::function<void()> otherButtonBlock, QObject *parent)
    : QObject(parent)
    , m_tag(TwoButtons)
    , m_cancelBlock(std::move(cancelButtonBlock))
    , m_otherBlock(std::move(otherButtonBlock))
{
    attach(new AlertPanel(title, message, {cancelButtonTitle, otherButtonTitles}));
}

STAlertView::STAlertView(const QString &title, const QString &message, const QString &textFieldHint,
                         const QString &textFieldValue, const QString &cancelButtonTitle,
                         const QString &otherButtonTitles, std::function<void()> cancelButtonBlock,
                         std::function<void(const QString &)> otherButtonBlock, QObject *parent)
    : QObject(parent)
    , m_tag(TextField)
    , m_cancelBlock(std::move(cancelButtonBlock))
    , m_textBlock(std::move(otherButtonBlock))
{
    const AlertPanel::TextField field{textFieldHint, textFieldValue};
    attach(new AlertPanel(title, message, {cancelButtonTitle, otherButtonTitles}, &field));
}

STAlertView::~STAlertView()
{
    // m_alertView is a QPointer, so a panel already destroyed is not touched here.
    if (m_alertView)
        m_alertView->close();
}

void STAlertView::attach(AlertPanel *panel)
{
    m_alertView = panel;
    connect(panel, &AlertPanel::buttonClicked, this, &STAlertView::alertViewClickedButtonAtIndex);
    connect(panel, &AlertPanel::cancelled, this, &STAlertView::alertViewCancel);
}

void STAlertView::alertViewClickedButtonAtIndex(int buttonIndex)
{
    // Handlers are copied first: one may drop this object.
    if (buttonIndex == 0) {
        if (auto block = m_cancelBlock)
            block();
    } else if (buttonIndex == 1 && m_tag == TwoButtons) {
        if (auto block = m_otherBlock)
            block();
    } else if (buttonIndex == 1 && m_tag == TextField) {
        // The text is read before the handler runs, and is an empty string when the panel is
        // already gone.
        const QString text = m_alertView ? m_alertView->textFieldText() : QString();
        if (auto block = m_textBlock)
            block(text);
    }
}

void STAlertView::alertViewCancel()
{
    // A cancel from the panel runs the same handler as button 0, copied first for the same reason.
    if (auto block = m_cancelBlock)
        block();
}
