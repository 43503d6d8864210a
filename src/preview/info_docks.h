// The small docks around the central preview: the information dock (help and
// information texts as HTML, also used on the start screen), the histogram
// dock (the histogram picture the main window draws and the channel check
// boxes) and the EXIF dock (the metadata groups of the loaded image and a
// button that opens a web map at its GPS position).
#pragma once

#include <QLabel>
#include <QString>

#include "gui/window_bases.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;
class HDRCollapsible;
class CExposure;

class HDRInfoDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRInfoDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRInfoDockWidget() override;

    void SetInfoText(const QString& html);
    QString InfoText() const { return m_sInfoText; }
    // The browser's whole document as HTML (not the text given).
    QString getInfoHtml() const;
    // true: fixed sizes by dock area while an image is loaded; false: the
    // dock sizes freely down to 1 x 1.
    void SetFixedDockSize(bool on);
    bool FixedDockSize() const { return m_bFixedDockSize; }
    // The start screen's instance: the browser fills the dock, no scroll bars.
    void SetStartMode(bool on) { m_bStartMode = on; }
    bool StartMode() const { return m_bStartMode; }
    QTextBrowser* Browser() const { return m_pBrowser; }

    void getInfoText(QString& text) override { text.clear(); }
    QSize sizeHint() const override { return QSize(1, 1); }

    // A copy of an earlier text, kept by a window that shows its own text
    // for a while.
    QString m_sSavedText;

signals:
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void applySizeRules();
    void centreAndHideScrollBars();

    QTextBrowser* m_pBrowser = nullptr;
    QString m_sInfoText;
    bool m_bFixedDockSize = false;
    bool m_bStartMode = false;
};

// A label that reports every mouse press, whatever the button.
class _QLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class HDRHistogramDockWidget : public HDRDockWidget {
    Q_OBJECT
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetHistogramPixmap(const QPixmap& pixmap);
    void getInfoText(QString& text) override { text.clear(); }
    // Colours the R, G and B boxes so that they read on the dock's ground.
    void TintChannelBoxes();

    // The channel flags in the order luminance, red, green, blue, cumulative.
    QCheckBox* m_pLuminanceCheckBox = nullptr;
    QCheckBox* m_pRedCheckBox = nullptr;
    QCheckBox* m_pGreenCheckBox = nullptr;
    QCheckBox* m_pBlueCheckBox = nullptr;
    QCheckBox* m_pCumulativeCheckBox = nullptr;
    _QLabel* m_pHistogramLabel = nullptr;

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

public slots:
    void checkBoxToggled();
    void labelClicked();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
};

class HDRExifDockwidget : public HDRDockWidget {
    Q_OBJECT
public:
    static constexpr int kGroupCount = 8;
    // The web map's position page: base, then "#map=17/<lat>/<lon>".
    static constexpr const char* kMapBaseUrl = "https://www.openstreetmap.org/";

    HDRExifDockwidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the metadata groups of the exposure (read from its file on first use).
    void UpdateFromSeries(CExposure* exposure);
    void ResetGroups();
    void getInfoText(QString& text) override { text.clear(); }

    // Group i (1..8) and its table browser.
    HDRCollapsible* Group(int i) const { return (i >= 1 && i <= kGroupCount) ? m_pGroups[i - 1] : nullptr; }
    QTextBrowser* GroupBrowser(int i) const { return (i >= 1 && i <= kGroupCount) ? m_pBrowsers[i - 1] : nullptr; }
    QPushButton* GpsButton() const { return m_pGpsButton; }
    // The map address of a position.
    static QString MapUrl(const QString& latitude, const QString& longitude);

signals:
    void closeClicked();

public slots:
    void resizeContent();
    void gpsButtonClicked();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    HDRCollapsible* m_pGroups[kGroupCount] = {};
    QTextBrowser* m_pBrowsers[kGroupCount] = {};
    QPushButton* m_pGpsButton = nullptr;
    // Rows of each group's table, counted when it was handed over (the
    // record itself belongs to the exposure, which may go away).
    int m_iRows[kGroupCount] = {};
    bool m_bUpdated = false;
};
