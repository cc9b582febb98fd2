#pragma once

class QString;
class QWidget;

// The look the account forms share: a field (and an optional control after
// it) over a thin rule, and one style sheet for fields and buttons.
namespace FormRow {
QWidget *make(QWidget *parent, QWidget *field, QWidget *trailing = nullptr);
// Fields without frames, "#nextBtn" as the wide orange submit button,
// "#link" as a plain text link.
QString styleSheet();
} // namespace FormRow
