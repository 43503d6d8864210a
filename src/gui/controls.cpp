/*
 * Adapts Qt's standard widgets so that a change made by the program can be told from one made by
 * the user, and so that their colours follow the theme. The check box, button group, combo box and
 * push button can be set without emitting signals, while the line edit reports a finished edit
 * only when it did not end by mere loss of focus. The dialog distinguishes a close by the program
 * from a rejection. Style sheets are compared with the current one before they are set, which
 * avoids needless restyling.
 */
#include "gui/controls.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/helper.h"
#include "gui/log.h"

namespace GUI {

namespace {
// A theme colour tag resolved through the frame host; false when it does not
// convert.
bool themeColour(const char* tag, QColor* out) {
    // The text must be plain hexadecimal digits; on failure *out stays untouched, so a caller can
    // preset a fallback, as BackgroundColor does with black. fromRgb ignores any alpha bits, so
    // the colour is opaque.
    bool ok = false;
    const uint v = FrameHost().ReplaceStyleTags(QString::fromLatin1(tag)).toUInt(&ok, 16);
    if (ok) *out = QColor::fromRgb(QRgb(v));
    return ok;
}
}  // namespace

// ---- check box ----

CCheckBox::CCheckBox(QWidget* parent) : QCheckBox(parent) {
    m_IndicatorColor = Qt::red;
    setChecked(false);
    connect(this, &QCheckBox::toggled, this, &CCheckBox::Toggled);
    UpdateStyleSheet();
}

void CCheckBox::Toggled(bool) {
    UpdateStyleSheet();
    // m_bLastState is the value last reported or set through SetValue, so SigValueChanged follows
    // real changes only.
    if (isChecked() != m_bLastState) {
        m_bLastState = isChecked();
        emit SigValueChanged();
    }
}

void CCheckBox::SetValue(bool checked, bool silent) {
    {
        // The block keeps Toggled from running, which is why the comparison and the style update
        // are repeated below. It has to end before the emit, or SigValueChanged would be swallowed
        // too.
        const QSignalBlocker block(this);
        setChecked(checked);
    }
    if (isChecked() != m_bLastState) {
        // Recorded even when silent, so that the user's next click is compared with the value set
        // here.
        m_bLastState = isChecked();
        if (!silent) emit SigValueChanged();
    }
    UpdateStyleSheet();
}

void CCheckBox::UpdateStyleSheet() {
    QString sheet = m_sBaseStyle;
    // The indicator is coloured only while the box differs from its reference state; back at the
    // reference, the sheet is the base style again.
    if (m_bHasReference && isChecked() != m_bReferenceState) {
        QString s = QStringLiteral("QCheckBox::indicator:checked { background: COLOR_TAG; }"
                                   "QCheckBox::indicator:unchecked { background: COLOR_TAG; }");
        s.replace(QStringLiteral("COLOR_TAG"), m_IndicatorColor.name());
        sheet += s;
    }
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

// ---- dialog ----

CDialog::EShowResult CDialog::Show() {
    m_bControlledClose = false;
    setResult(QDialog::Rejected);
    // Through the dialog service, so that tests can drive the shown dialog.
    const int r = Dialogs().RunDialog(*this);
    EShowResult result = eCONTROLLED_CLOSED;
    // CloseControlled ends the dialog through reject(), which also yields 0, so the flag has to be
    // tested before the code. A result other than 0 or 1 counts as eCONTROLLED_CLOSED as well.
    if (!m_bControlledClose) {
        if (r == 0) result = eREJECTED;
        else if (r == 1) result = eACCEPTED;
    }
    // Indexed by the result, so the order of the names must follow the values of EShowResult.
    static const char* const names[] = {"eACCEPTED", "eREJECTED", "eCONTROLLED_CLOSED"};
    Log(QStringLiteral("GUI::CDialog::Show() -> Return value: %1").arg(QLatin1String(names[result])));
    return result;
}

void CDialog::CloseControlled() {
    if (!isVisible()) return;
    // Set before reject(), because Show reads the flag once the dialog has ended.
    m_bControlledClose = true;
    reject();
    Log(QStringLiteral("GUI::CDialog::CloseControlled() -> Window closed."));
}

// ---- label base ----

void CBaseLabel::DrawBorder(QPainter* p) const {
    if (!p) return;
    p->save();
    const QRect r = contentsRect();
    QColor colour;
    // QRect's right() and bottom() are the last pixels inside the rectangle, so the lines stay
    // within the contents. An empty rectangle or an unresolved colour draws nothing.
    if (r.right() >= r.left() && r.bottom() >= r.top() && themeColour("STYLE_BORDERCOLOR", &colour)) {
        p->setPen(QPen(colour, 1, Qt::SolidLine));
        p->drawLine(r.bottomRight(), r.bottomLeft());
        p->drawLine(r.bottomRight(), r.topRight());
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
    }
    p->restore();
}

QColor CBaseLabel::BackgroundColor() const {
    QColor c = Qt::black;
    themeColour("STYLE_BACKGROUND", &c);
    return c;
}

QRectF CBaseLabel::PixmapRect() const {
    const QPixmap pm = pixmap();
    if (!Helper::IsValidPixmap(&pm)) return QRectF(0, 0, 0, 0);
    return QRectF(pm.rect());
}

QRectF CBaseLabel::InnerRectF() const {
    const QRectF r = QRectF(contentsRect());
    const double b = m_fBorder;
    // The border is taken off both sides: contents of 100 x 50 at the origin with a border of 5
    // give 90 x 40 at (5, 5). Without room for both borders the result is 0 x 0.
    if (r.width() > 2 * b && r.height() > 2 * b) return QRectF(r.x() + b, r.y() + b, r.width() - 2 * b, r.height() - 2 * b);
    return QRectF(0, 0, 0, 0);
}

QPointF CBaseLabel::RelativePosF(const QPoint& pos) const {
    const QRectF r = QRectF(contentsRect());
    if (r.width() <= 0 || r.height() <= 0) return QPointF(0, 0);
    const float x = std::clamp(float(pos.x()) / float(r.width()), 0.0f, 1.0f);
    const float y = std::clamp(float(pos.y()) / float(r.height()), 0.0f, 1.0f);
    return QPointF(x, y);
}

QRect CBaseLabel::InnerRect() const {
    const int b = int(m_fBorder);
    QRect r = contentsRect();
    if (!Helper::IsRectLargerThan(r, QPoint(2 * b, 2 * b))) return QRect(0, 0, -1, -1);
    // Both borders come off the far edges, then the shift by b centres the rest: with b = 5,
    // columns 0..99 become 0..89 and then 5..94.
    r.setRight(r.right() - 2 * b);
    r.setBottom(r.bottom() - 2 * b);
    return r.translated(b, b);
}

QPointF CBaseLabel::RelativePos(const QPoint& pos) const {
    const QRect r = contentsRect();
    if (!Helper::IsRectLargerThan(r, QPoint(0, 0))) return QPointF(0, 0);
    const float w = float(r.right() - r.left() + 1), h = float(r.bottom() - r.top() + 1);
    return QPointF(std::clamp(float(pos.x()) / w, 0.0f, 1.0f), std::clamp(float(pos.y()) / h, 0.0f, 1.0f));
}

// ---- button group ----

void CButtonGroup::AddButton(QAbstractButton* button, int id) {
    if (!button) return;
    // The two lists run in parallel: Select takes a position in them, while SigButtonPressed
    // reports the id stored at that position.
    m_Buttons.push_back(button);
    m_Ids.push_back(id);
    connect(button, &QAbstractButton::clicked, this, &CButtonGroup::OnButtonClicked);
}

static void setCheckedSilent(QAbstractButton* b, bool checked) {
    const QSignalBlocker block(b);
    b->setChecked(checked);
}

void CButtonGroup::Select(int index) {
    for (QAbstractButton* b : m_Buttons) setCheckedSilent(b, false);
    // An index outside the list, such as -1, leaves every button unchecked.
    if (Helper::IsValidIndex(index, int(m_Buttons.size()))) setCheckedSilent(m_Buttons[size_t(index)], true);
}

void CButtonGroup::ClearSelection(bool silent) {
    Select(-1);
    if (!silent) emit SigButtonPressed(-1);
}

void CButtonGroup::SetEnabled(bool enabled) {
    for (QAbstractButton* b : m_Buttons) b->setEnabled(enabled);
}

void CButtonGroup::OnButtonClicked() {
    QObject* s = sender();
    if (!s || m_Buttons.size() != m_Ids.size()) return;
    const auto it = std::find(m_Buttons.begin(), m_Buttons.end(), s);
    const int index = it == m_Buttons.end() ? -1 : int(it - m_Buttons.begin());
    if (!Helper::IsValidIndex(index, int(m_Buttons.size()))) return;
    int selection = -1, id = -1;
    // A checkable button has already changed state when clicked arrives, so clicking the selected
    // one again clears the selection. With ids 10, 20 and 30, the first click on the second button
    // emits 20 and the next one emits -1.
    if (m_Buttons[size_t(index)]->isChecked()) {
        selection = index;
        id = m_Ids[size_t(index)];
    }
    Select(selection);
    emit SigButtonPressed(id);
}

// ---- combo box ----

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void CComboBox::SetCurrentIndex(int index, bool silent) {
    // A blocker built on a null pointer blocks nothing, so the signals go out as usual when silent
    // is false.
    const QSignalBlocker block(silent ? this : nullptr);
    setCurrentIndex(index);
}

void CComboBox::wheelEvent(QWheelEvent* e) {
    // Strong focus does not include focus by wheel, so turning the wheel over an unfocused box
    // leaves its value alone; the ignored event goes on to the parent, which may scroll.
    if (hasFocus()) {
        Log(QStringLiteral("GUI::CComboBox::wheelEvent -> Proceed."));
        QComboBox::wheelEvent(e);
    } else {
        Log(QStringLiteral("GUI::CComboBox::wheelEvent -> Ignored."));
        e->ignore();
    }
}

// ---- line edit ----

QLineEditExt::QLineEditExt(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::editingFinished, this, &QLineEditExt::OnEditingFinished, Qt::DirectConnection);
}

void QLineEditExt::focusInEvent(QFocusEvent* e) {
    m_bFocusLost = false;
    QLineEdit::focusInEvent(e);
}

void QLineEditExt::focusOutEvent(QFocusEvent* e) {
    // Has to be set before the base call, which can emit editingFinished itself; the direct
    // connection then runs OnEditingFinished while the flag is already true.
    m_bFocusLost = true;
    QLineEdit::focusOutEvent(e);
}

void QLineEditExt::OnEditingFinished() {
    if (m_bFocusLost) {
        Log(QStringLiteral("GUI::QLineEditExt::OnEditingFinished() -> Signal 'SigEditingFinished' suppressed..."));
        return;
    }
    emit SigEditingFinished();
}

bool QLineEditExt::event(QEvent* e) {
    const bool handled = QLineEdit::event(e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Tab normally moves the focus during the base call, so OnEditingFinished suppresses the
        // signal and it is emitted here instead.
        if (key == Qt::Key_Tab) {
            Log(QStringLiteral("GUI::QLineEditExt::OnEditingFinished() -> Signal 'SigEditingFinished' bypassed..."));
            emit SigEditingFinished();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // QLineEdit leaves these keys unaccepted after handling them; accepting them here
            // keeps them from reaching a parent dialog and pressing its default button.
            e->accept();
        }
    }
    return handled;
}

// ---- push button ----

CPushButton::CPushButton(QWidget* parent) : QPushButton(parent) { m_FrameColor = Qt::red; }

void CPushButton::SetCheckedSilent(bool checked, bool silent) {
    blockSignals(silent);
    setChecked(checked);
    blockSignals(false);
}

void CPushButton::SetFrameHighlight(bool on) {
    QString sheet;
    if (on) {
        sheet = QStringLiteral("QPushButton { border: 2px solid COLOR_TAG; }");
        sheet.replace(QStringLiteral("COLOR_TAG"), m_FrameColor.name());
    }
    // This replaces the button's whole own style sheet, and switching the highlight off leaves it
    // empty.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

// ---- section frame ----

CSectionFrame::CSectionFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QStyleOption opt;
    opt.initFrom(this);
    setFrameRect(style()->visualRect(opt.direction, rect(), rect()));
    // The name must match the #Frame selector in showEvent, which keeps the border off child
    // widgets with other names.
    setObjectName(QStringLiteral("Frame"));
}

void CSectionFrame::showEvent(QShowEvent* e) {
    // Theme tags are resolved at each showing, so a changed theme colour is picked up the next
    // time the frame appears.
    const QString sheet =
        FrameHost().ReplaceStyleTags(QStringLiteral("#Frame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }"));
    if (sheet != styleSheet()) setStyleSheet(sheet);
    QWidget::showEvent(e);
}

}  // namespace GUI
