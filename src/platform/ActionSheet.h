#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QPropertyAnimation;

// A phone action sheet over the key window: rows across the whole width
// at the bottom, "取消" apart beneath them, everything above dimmed. It
// never blocks the event loop; the answer arrives as a signal once the
// sheet has gone (its picture then slides down as the sheet slid up), and
// nothing beneath it gets input while it shows or slides away.
class ActionSheet : public QWidget
{
    Q_OBJECT
public:
    // header (optional, taken over) shows above the rows.
    explicit ActionSheet(const QStringList &rows, QWidget *host = nullptr, QWidget *header = nullptr);

    QStringList rowTitles() const { return m_rows; }
    QPushButton *rowButton(int index) const;
    QPushButton *cancelButton() const { return m_cancel; }
    // The part that slides up: header, rows and the cancel row.
    QWidget *panel() const { return m_panel; }

    // As a tap on the row at index.
    void clickRow(int index);
    // As "取消", a tap on the dimmed part or Escape.
    void cancel();
    // Closes without an answer (the app going to the background).
    void close();

    // Sheets now on screen in the window, oldest first.
    static QList<ActionSheet *> visibleSheets(QWidget *window = nullptr);

Q_SIGNALS:
    void rowClicked(int index);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePanel(bool animated);
    void finish();
    // Hides the sheet, leaving its picture to slide away.
    void leave();

    QStringList m_rows;
    QList<QPushButton *> m_buttons;
    QPushButton *m_cancel = nullptr;
    QWidget *m_panel = nullptr;
    QPointer<QPropertyAnimation> m_slide;
    bool m_pressOutside = false;
    bool m_done = false;
};
