#pragma once

#include "platform/FilteredLineEdit.h"

class ImageButton;
class QLineEdit;
class QObject;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;
class VerificationCodeCountdown;

// The look the account forms share: a field (and an optional control after
// it) over a thin rule, and one style sheet for fields and buttons.
namespace FormRow {
QWidget *make(QWidget *parent, QWidget *field, QWidget *trailing = nullptr);
// Fields without frames, "#nextBtn" as the wide orange submit button,
// "#link" as a plain text link.
QString styleSheet();
// The parts of it: frameless fields, and the wide orange submit button
// under the object name button.
QString fieldStyle();
QString submitStyle(const QString &button);

// The form's column on view: the style sheet above, the form's margins and
// spacing.
QVBoxLayout *column(QWidget *view);
// A plain text field named name, with its placeholder.
QLineEdit *field(QWidget *parent, const QString &name, const QString &placeholder);
// A hidden-text field named name, with its placeholder; no typing rule yet.
FilteredLineEdit *passwordField(QWidget *parent, const QString &name, const QString &placeholder);
// The same, every change first put to screen->textField(field, ...).
template <class Form>
FilteredLineEdit *passwordField(QWidget *parent, const QString &name, const QString &placeholder, const Form *screen)
{
    FilteredLineEdit *edit = passwordField(parent, name, placeholder);
    edit->setFilter([screen, edit](const QString &current, int start, int length, const QString &replacement) {
        return screen->textField(edit, current, start, length, replacement);
    });
    return edit;
}

// The verification-code field ("authCodeTextF") with its get-code button
// ("getAuthCodeBtn") and the button's countdown, owned by owner.
struct CodeRow
{
    QWidget *row = nullptr;
    QLineEdit *field = nullptr;
    ImageButton *button = nullptr;
    VerificationCodeCountdown *countdown = nullptr;
};
CodeRow codeRow(QWidget *parent, QObject *owner);

// The wide submit button ("nextBtn") after a gap, closing the column.
QPushButton *submitButton(QWidget *parent, QVBoxLayout *column, const QString &title);

// A field's text as it is sent: an empty field is the empty text, never a
// missing value.
QString typed(const QLineEdit *field);
} // namespace FormRow
