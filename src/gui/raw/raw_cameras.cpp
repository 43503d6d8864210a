/*
 * Shows a table of cameras as an HTML page that a combo box narrows to one maker, and can pass the
 * same page to the web browser. The constructor copies the table into m_Cameras, and
 * SetCameraTable() derives the makers and fills the combo box from it. BuildPage() then joins both
 * lists into m_sPage, which feeds the text view and browserClicked() alike. It runs on showing the
 * window and on a change of the filter, so m_sPage is empty until one of these has happened.
 */
#include "gui/raw/raw_cameras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/controls.h"
#include "gui/info_windows.h"
#include "model/camera_table.h"
#include "platform/user_paths.h"

namespace {
QString tipRawCameras(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
}  // namespace

HDRRawformatWindow::HDRRawformatWindow(QWidget* parent) : HDRInfoDialog(parent) {
    setWindowTitle(tr("Rawformat Window Title"));
    const QSize page = GUI::InfoPageSize(GUI::DefaultScreenSize());
    m_iPageWidth = page.width();
    m_iPageHeight = page.height();

    QStringList cameras;
    cameras.reserve(kfcamera::kRawCameraCount);
    for (int i = 0; i < kfcamera::kRawCameraCount; ++i) cameras << QString::fromUtf8(kfcamera::kRawCameras[i]);

    auto* layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    mainLayout()->addLayout(layout);

    auto* makerRow = new QHBoxLayout();
    makerRow->setAlignment(Qt::AlignCenter);
    layout->addLayout(makerRow);
    m_pMakerLabel = new QLabel(tr("Hersteller:"), this);
    makerRow->addWidget(m_pMakerLabel);
    m_pMakerComboBox = new GUI::CComboBox(this);
    m_pMakerComboBox->setFixedWidth(200);
    m_pMakerComboBox->setToolTip(tipRawCameras(tr("Tooltip Hersteller wählen")));
    m_pMakerComboBox->setMaxVisibleItems(30);
    makerRow->addWidget(m_pMakerComboBox);
    // Needs the combo box, but runs while m_pPageView is still null. Filling the box must
    // therefore not reach BuildPage(), which writes to that view.
    SetCameraTable(cameras);

    m_pPageView = new QTextBrowser(this);
    m_pPageView->setReadOnly(true);
    m_pPageView->setFixedSize(m_iPageWidth, m_iPageHeight);
    m_pPageView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPageView->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPageView->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_pPageView);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    m_pBrowserButton->setMinimumWidth(126);
    m_pBrowserButton->setFixedHeight(34);
    m_pBrowserButton->setToolTip(tipRawCameras(tr("Tooltip Rawformat im Browser öffnen")));
    buttons->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRRawformatWindow::browserClicked);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setMinimumWidth(126);
    m_pCloseButton->setFixedHeight(34);
    m_pCloseButton->setToolTip(tipRawCameras(tr("Rawformat Window verlassen")));
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRRawformatWindow::confirmClicked);
}

// Also usable after construction. The refill puts the filter back to entry 0, but the visible page
// stays as it was until BuildPage() runs again.
void HDRRawformatWindow::SetCameraTable(const QStringList& cameras) {
    m_Cameras = cameras;
    m_Makers.clear();
    for (const QString& entry : m_Cameras) {
        const int blank = entry.indexOf(QLatin1Char(' '));
        // The maker is the text before the first blank: "Maker X100" gives "Maker". An entry
        // without a blank is its own maker.
        const QString maker = blank < 0 ? entry : entry.left(blank);
        if (!m_Makers.contains(maker, Qt::CaseInsensitive)) m_Makers << maker;
    }
    // The filter is filled without building the page; it is connected after.
    disconnect(m_pMakerComboBox, nullptr, this, nullptr);
    m_pMakerComboBox->clear();
    m_pMakerComboBox->addItem(tr("alle Hersteller"));
    // The separator occupies index 1, so maker i sits at combo index i + 2. BuildPage() relies on
    // this offset.
    m_pMakerComboBox->insertSeparator(1);
    for (const QString& maker : m_Makers) m_pMakerComboBox->addItem(maker);
    connect(m_pMakerComboBox, &QComboBox::currentIndexChanged, this, &HDRRawformatWindow::producerSelected);
}

void HDRRawformatWindow::BuildPage() {
    const int filter = m_pMakerComboBox->currentIndex();
    m_sPage.clear();
    m_sPage += QStringLiteral("<center><p><font size=6><b>") + tr("Rawformat Title") + QStringLiteral(" (") +
               QString::number(m_Cameras.size()) + QStringLiteral(")</b></font></p></center>");
    m_sPage += QStringLiteral("<center><p><font size=5>") + GUI::ProgramVersionLine() +
               QStringLiteral("</font></p></center>");
    if (filter >= 2 && filter - 2 < m_Makers.size())
        m_sPage += QStringLiteral("<br><center><p><font size=6><i>") + tr("Suchfilter") + QStringLiteral(": ") +
                   m_Makers.at(filter - 2) + QStringLiteral("</i></font></p></center>");
    for (int i = 0; i < m_Makers.size(); ++i) {
        // Filter 0 lets every maker through. With filter 3 only i = 1 passes, and with -1, no
        // current entry, none does.
        if (filter != 0 && filter != i + 2) continue;
        const QString& maker = m_Makers.at(i);
        // The heading comes before the models, whose number is known only after the loop below, so
        // a marker holds its place. It is replaced before the next maker's marker is added, so
        // KEY_MODEL_1 cannot match inside KEY_MODEL_10.
        const QString placeholder = QString::asprintf("KEY_MODEL_%d", i);
        m_sPage += QStringLiteral("<br><center><p><font size=6><u>") + maker + QStringLiteral(" (") + placeholder +
                   QStringLiteral(")</u></font></p></center>");
        m_sPage += QStringLiteral("<center><font size=5>");
        int count = 0;
        for (const QString& entry : m_Cameras) {
            if (!entry.startsWith(maker, Qt::CaseSensitive)) continue;
            const int blank = entry.indexOf(QLatin1Char(' '));
            QString model = entry;
            // For "Maker X100" blank is 5, so the six characters "Maker " go and "X100" is left.
            if (blank >= 0) model.remove(entry.left(blank + 1), Qt::CaseInsensitive);
            m_sPage += QStringLiteral("<p>") + model + QStringLiteral("</p>");
            ++count;
        }
        m_sPage.replace(placeholder, QString::number(count), Qt::CaseInsensitive);
        m_sPage += QStringLiteral("</font></center>");
    }
    m_pPageView->setText(m_sPage);
}

// The file name is appended without a separator, so the folder has to end in one.
QString HDRRawformatWindow::PagePath() { return kf::platform::userSettingsFolder() + QStringLiteral("rawformat.html"); }

// Writes the page as BuildPage() last made it, so the browser gets the filtered list, too.
void HDRRawformatWindow::browserClicked() {
    // One line feed at the end, no carriage return.
    GUI::WritePageAndOpen(PagePath(), "<font face=Arial,Verdana>" + m_sPage.toLocal8Bit() + "\n");
}

void HDRRawformatWindow::confirmClicked() { close(); }

// The index is not needed: the combo box has already changed its current index when it sends this
// signal, and BuildPage() reads it there.
void HDRRawformatWindow::producerSelected(int index) {
    (void)index;
    BuildPage();
}

void HDRRawformatWindow::done(int result) { QDialog::done(result); }

void HDRRawformatWindow::showEvent(QShowEvent* event) {
    BuildPage();
    QDialog::showEvent(event);
}
