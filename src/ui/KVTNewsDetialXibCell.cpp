#include "ui/KVTNewsDetialXibCell.h"

#include "platform/NamedImage.h"
#include "platform/RowListModel.h"

#include <QFontMetrics>
#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {
const QColor kTitle(51, 51, 51);
const QColor kDetail(153, 153, 153);
const QColor kSeparator(230, 230, 230);
constexpr int kThumbWidth = 90;
constexpr int kThumbHeight = 60;
constexpr int kTop = 12;
constexpr int kTitleSize = 16;
constexpr int kDetailSize = 13;
constexpr qsizetype kSummaryLength = 200;
} // namespace

KVTNewsDetialXibCell::KVTNewsDetialXibCell(QAbstractItemView *view, int rowHeight)
    : PaintedRowDelegate(view)
    , m_rowHeight(rowHeight)
    , m_titleFont(font(kTitleSize))
    , m_detailFont(font(kDetailSize))
    , m_titleMetrics(m_titleFont)
    , m_detailMetrics(m_detailFont)
{
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return;
    // Rows are fitted where they arrive; any other change of rows starts over.
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] {
        m_fitted.clear();
        fitArrivedRows(0, model->rowCount() - 1);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, model](const QModelIndex &, int first, int last) {
        if (first != model->rowCount() - 1 - (last - first)) {
            m_fitted.clear();
        }
        fitArrivedRows(first, last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_fitted.clear();
    });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] {
        m_fitted.clear();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        m_fitted.clear();
    });
    fitArrivedRows(0, model->rowCount() - 1);
}

void KVTNewsDetialXibCell::fitArrivedRows(int first, int last)
{
    QAbstractItemView *list = view();
    if (!list || !list->model() || first > last)
        return;
    // The row as the list lays it out now; a row drawn at another width is
    // fitted again when it is painted.
    const QRect rect(0, 0, list->viewport()->width(), m_rowHeight);
    const int detailWidth = detailRect(rect).width();
    const Qt::LayoutDirection direction = list->viewport()->layoutDirection();
    for (int row = first; row <= last; ++row) {
        const KVTNewsModel news = newsAt(list->model()->index(row, 0));
        Fitted &fitted = m_fitted[row];
        fitTitle(fitted, news.title, titleRect(rect, lookForRow(row).titleLeft).width());
        const Summary summary = summaryFor(row, news.resume, detailWidth);
        shapeLine(fitted.lines[0], fitted.titleShown, m_titleFont, direction);
        shapeLine(fitted.lines[1], summary.first, m_detailFont, direction);
        shapeLine(fitted.lines[2], summary.second, m_detailFont, direction);
    }
}

void KVTNewsDetialXibCell::fitTitle(Fitted &fitted, const QString &title, int width) const
{
    if (fitted.titleWidth == width && fitted.title == title)
        return;
    fitted.titleShown = m_titleMetrics.elidedText(title, Qt::ElideRight, width);
    fitted.title = title;
    fitted.titleWidth = width;
}

KVTNewsDetialXibCell::Look KVTNewsDetialXibCell::lookForRow(int) const
{
    return {};
}

KVTNewsModel KVTNewsDetialXibCell::newsAt(const QModelIndex &index)
{
    return index.data(RowListModel::RowRole).value<KVTNewsModel>();
}

QRect KVTNewsDetialXibCell::thumbnailRect(const QRect &rect)
{
    return QRect(rect.right() + 1 - kMarginLeft - kThumbWidth, rect.top() + (rect.height() - kThumbHeight) / 2,
                 kThumbWidth, kThumbHeight);
}

QRect KVTNewsDetialXibCell::markRect(const QRect &rect)
{
    return QRect(rect.left() + kMarginLeft, rect.top() + kTop + 2, 28, 16);
}

QRect KVTNewsDetialXibCell::titleRect(const QRect &rect, int titleLeft)
{
    const int right = thumbnailRect(rect).left() - kMarginLeft;
    return QRect(rect.left() + titleLeft, rect.top() + kTop, qMax(0, right - rect.left() - titleLeft), 20);
}

QRect KVTNewsDetialXibCell::detailRect(const QRect &rect)
{
    const int right = thumbnailRect(rect).left() - kMarginLeft;
    const int top = rect.top() + kTop + 26;
    return QRect(rect.left() + kMarginLeft, top, qMax(0, right - rect.left() - kMarginLeft),
                 qMax(0, rect.bottom() - 8 - top));
}

int KVTNewsDetialXibCell::rowHeight(const QModelIndex &, int) const
{
    return m_rowHeight;
}

namespace {
// The line cut short at width with an ellipsis, as QFontMetrics::elidedText
// gives it, measuring only the beginning that can show rather than the
// whole rest of the summary.
QString elidedLine(const QString &line, const QFontMetrics &metrics, int width)
{
    // Characters enough to be well past the width, by their own widths.
    constexpr int kSpare = 4;
    qsizetype take = 0;
    const QFontMetricsF exact(metrics);
    for (qreal sum = 0; take < line.size() && sum <= width + 2 * metrics.height(); ++take)
        sum += exact.horizontalAdvance(line.at(take));
    take += kSpare;
    if (take >= line.size())
        return metrics.elidedText(line, Qt::ElideRight, width);
    const QString beginning = line.left(take);
    const QString elided = metrics.elidedText(beginning, Qt::ElideRight, width);
    // Cut well before the end of the beginning: the rest could not have
    // changed it. Otherwise the whole line decides.
    if (elided.endsWith(QChar(0x2026)) && elided.size() - 1 < take - kSpare
        && beginning.startsWith(QStringView(elided).left(elided.size() - 1)))
        return elided;
    return metrics.elidedText(line, Qt::ElideRight, width);
}
} // namespace

KVTNewsDetialXibCell::Summary KVTNewsDetialXibCell::fitSummary(const QString &resume, const QFontMetrics &metrics,
                                                                int width)
{
    const QString text = resume.left(kSummaryLength).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.isEmpty())
        return {};
    // The longest beginning that fits: guessed from the characters' own
    // widths (a table look-up each), then settled by measuring beginnings
    // around the guess, two or three as a rule; the width of a beginning
    // only grows with its length.
    qsizetype fits = 0;
    const QFontMetricsF exact(metrics);
    for (qreal sum = 0; fits < text.size(); ++fits) {
        sum += exact.horizontalAdvance(text.at(fits));
        if (sum > width)
            break;
    }
    const auto fitsWidth = [&](qsizetype n) { return n == 0 || metrics.horizontalAdvance(text.left(n)) <= width; };
    if (fitsWidth(fits)) {
        while (fits < text.size() && fitsWidth(fits + 1))
            ++fits;
    } else {
        do
            --fits;
        while (!fitsWidth(fits));
    }
    qsizetype cut = qMax<qsizetype>(fits, 1);
    // Never half a character: a pair of surrogates stays together.
    if (cut < text.size() && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        cut += cut == 1 ? 1 : -1;
    Summary summary;
    summary.first = text.left(cut);
    if (cut < text.size())
        summary.second = elidedLine(text.mid(cut), metrics, width);
    return summary;
}

KVTNewsDetialXibCell::Fitted &KVTNewsDetialXibCell::fittedFor(int row) const
{
    return m_fitted[row];
}

KVTNewsDetialXibCell::Summary KVTNewsDetialXibCell::summaryFor(int row, const QString &resume, int width) const
{
    Fitted &fitted = fittedFor(row);
    if (fitted.width != width || fitted.resume != resume) {
        fitted.summary = fitSummary(resume, m_detailMetrics, width);
        fitted.resume = resume;
        fitted.width = width;
    }
    return fitted.summary;
}

void KVTNewsDetialXibCell::shapeLine(ShapedLine &line, const QString &text, const QFont &font,
                                     Qt::LayoutDirection direction)
{
    if (line.shaped && line.text == text && line.font == font && line.direction == direction)
        return;
    line = ShapedLine();
    line.text = text;
    line.font = font;
    line.direction = direction;
    line.shaped = true;
    if (text.isEmpty())
        return;
    // Laid out as QPainter::drawText lays out one line aligned left.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    laid.setLineWidth(0x01000000);
    laid.setPosition(QPointF(0, 0));
    layout.endLayout();
    line.runs = laid.glyphRuns();
    line.ascent = laid.ascent();
    line.descent = laid.descent();
    line.width = laid.naturalTextWidth();
}

void KVTNewsDetialXibCell::drawTextLine(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                                        ShapedLine &line)
{
    // Placed as QPainter::drawText places one line aligned left and centred
    // up and down in rect, clipped to rect when it overflows it; texts
    // drawText would read otherwise go to drawText.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar(0x9c);
    });
    if (text.isEmpty() || !plain) {
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    shapeLine(line, text, font, painter->layoutDirection());
    // The line's own height, not QTextLine::height(), which rounds it up.
    const qreal height = line.ascent + line.descent;
    const QPointF at(rect.x(), rect.y() + (rect.height() - height) / 2);
    const bool overflows = !QRectF(rect).contains(QRectF(at, QSizeF(line.width, height)));
    if (overflows) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun &run : std::as_const(line.runs))
        painter->drawGlyphRun(at, run);
    if (overflows)
        painter->restore();
}

void KVTNewsDetialXibCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const KVTNewsModel news = newsAt(index);
    const Look look = lookForRow(index.row());
    painter->fillRect(rect, Qt::white);

    drawRemoteImage(painter, thumbnailRect(rect), news.smaImageUrl, QStringLiteral("资讯@2"));
    if (look.showsMark)
        painter->drawPixmap(markRect(rect), NamedImage::pixmap(QStringLiteral("newsNewMark")));

    // Texts are fitted once per row and width, not at every paint.
    const QRect title = titleRect(rect, look.titleLeft);
    Fitted &fitted = fittedFor(index.row());
    fitTitle(fitted, news.title, title.width());
    // Service texts are drawn as they are, never read as markup.
    painter->setFont(m_titleFont);
    painter->setPen(kTitle);
    drawTextLine(painter, title, fitted.titleShown, m_titleFont, fitted.lines[0]);

    const QRect detail = detailRect(rect);
    painter->setFont(m_detailFont);
    painter->setPen(kDetail);
    // At most two lines; the second ends in an ellipsis when cut short.
    const Summary summary = summaryFor(index.row(), news.resume, detail.width());
    const int lineHeight = m_detailMetrics.lineSpacing();
    int y = detail.top();
    int n = 1;
    for (const QString &line : {summary.first, summary.second}) {
        if (line.isEmpty())
            break;
        drawTextLine(painter, QRect(detail.left(), y, detail.width(), lineHeight), line, m_detailFont,
                     fitted.lines[n++]);
        y += lineHeight + 2;
    }

    painter->fillRect(QRect(rect.left() + kMarginLeft, rect.bottom(), rect.width() - kMarginLeft, 1), kSeparator);
}
