#include "batch/batch_series_widget.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "app/progress_service.h"
#include "batch/batch_logic.h"
#include "core/freeimage_convert.h"
#include "core/scratch_pool.h"
#include "files/color_profiles.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "pipeline/run_state.h"

QLabel* g_pBatchHoverLabel = nullptr;
QLabel* g_pBatchHoverSource = nullptr;
bool g_bBatchContextMenuOpen = false;
int g_iBatchPresetIndex = 0;

namespace {

constexpr int kBatchStepBatchSeriesWidget = 11;

// GUI thread only: the batch window's current operator settings.
std::function<SBatchSettings()> g_operatorSource;

QString richTipBatchSeriesWidget(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// The run's inputs of the settings; a run without dock, options and
// stencils when the settings carry none.
kfpipeline::SRunInputs runInputs(const SBatchSettings& settings) {
    return settings.inputs ? *settings.inputs : kfpipeline::SRunInputs();
}

// Preview mode off for a full-size output step, back on when it ends.
struct SFullSize {
    SFullSize() { kfmodel::SetPreviewMode(false); }
    ~SFullSize() { kfmodel::SetPreviewMode(true); }
};

}  // namespace

// ---------------------------------------------------------------- decoding

SListDecode::SListDecode(SListDecode&& other) noexcept { *this = std::move(other); }

SListDecode& SListDecode::operator=(SListDecode&& other) noexcept {
    if (this == &other) return *this;
    if (bitmap) FreeImage_Unload(bitmap);
    path = std::move(other.path);
    bitmap = other.Take();
    state = other.state;
    header = other.header;
    metadata = std::move(other.metadata);
    return *this;
}

SListDecode::~SListDecode() {
    if (bitmap) FreeImage_Unload(bitmap);
}

FIBITMAP* SListDecode::Take() {
    FIBITMAP* b = bitmap;
    bitmap = nullptr;
    return b;
}

SListDecode DecodeForList(const QString& path) {
    SListDecode d;
    d.path = path;
    kfload::CPhotoReader reader(path);
    d.state = kfload::InspectPhoto(reader, &d.header, kfload::HeaderBoundMs());
    if (d.state != kfload::EHeader::Ok) return d;
    FIBITMAP* bmp = kfload::DecodePhoto(reader, kfdec::EPurpose::Preview, CImageLoader::DecodeBoundMs(), &d.state,
                                        &d.header, 0, &d.metadata);
    if (bmp && kfmodel::ImportSettings().settings().rotateByExifOrientation) bmp = kfload::RotateByExifOrientation(bmp);
    d.bitmap = bmp;
    return d;
}

// ---------------------------------------------------------------- labels

qint64 SListPicture::Bytes() const {
    return drawn.isNull() ? 0 : qint64(drawn.width()) * drawn.height() * drawn.depth() / 8;
}

_HDRExposureLabel::_HDRExposureLabel(QWidget* parent) : HDRExposureLabel(parent) {}

SListPicture _HDRExposureLabel::MakePicture(const QPixmap& picture) const {
    SListPicture p;
    if (picture.isNull()) return p;
    // Drawn as the paint scales the label's pixmap, once instead of at every
    // paint: the same pixels from a picture the label keeps small.
    p.drawn = picture.scaled(width() - 2, height() - 2, Qt::KeepAspectRatio, Qt::FastTransformation);
    p.label = size();
    return p;
}

QPixmap _HDRExposureLabel::HoverOf(const QPixmap& picture) {
    const QSize box(kfbatch::kHoverSide, kfbatch::kHoverSide);
    return picture.width() <= box.width() && picture.height() <= box.height()
               ? picture
               : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void _HDRExposureLabel::SetPicture(const SListPicture& picture) {
    m_Picture = picture;
    setPixmap(picture.drawn);
}

void _HDRExposureLabel::ClearPicture() {
    m_Picture = SListPicture();
    clear();
}

void _HDRExposureLabel::paintEvent(QPaintEvent*) {
    const QPixmap pm = pixmap();
    if (pm.isNull()) return;
    // The labels have a fixed size, so the picture is drawn as it was made.
    const QPixmap scaled = m_Picture.label == size() && m_Picture.drawn.cacheKey() == pm.cacheKey()
                               ? pm
                               : pm.scaled(width() - 2, height() - 2, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPainter p(this);
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

HDRPreviewLabel::HDRPreviewLabel(QWidget* parent) : _HDRExposureLabel(parent) {}

void HDRPreviewLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    emit SigDoubleClicked();
    _HDRExposureLabel::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------- widget

HDRBatchExposureWidget::HDRBatchExposureWidget(int browserMode) : QGroupBox(nullptr), m_iBrowserMode(browserMode) {
    setCheckable(browserMode == 0);
    setChecked(true);
    setToolTip(richTipBatchSeriesWidget(browserMode ? tr("gefundene Belichtungsreihe keenframe Browser")
                                   : tr("gefundene Belichtungsreihe keenframe")));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < kShownThumbnails; ++i) {
        auto* label = new _HDRExposureLabel(this);
        label->setScaledContents(true);
        label->setFixedSize(44, 34);
        label->setLineWidth(0);
        label->setStyleSheet(QString());
        label->m_bSelectable = false;
        connect(label, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
        connect(label, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
        row->addWidget(label);
        m_vLabels.append(label);
    }
    row->addSpacing((kThumbnails - kShownThumbnails) * 44);
    column->addLayout(row);
    outer->addLayout(column);
    outer->addSpacing(57);
    m_pPreviewLabel = new HDRPreviewLabel(this);
    m_pPreviewLabel->setScaledContents(true);
    m_pPreviewLabel->setFixedSize(84, 68);
    m_pPreviewLabel->m_bSelectable = false;
    m_pPreviewLabel->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QStringLiteral(
        "QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: "
        "#STYLE_BACKGROUND; } QLabel:hover { border-color: #STYLE_MAINCOLOR+1; background: #STYLE_MAINCOLOR-2; }")));
    connect(m_pPreviewLabel, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
    connect(m_pPreviewLabel, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
    connect(m_pPreviewLabel, &HDRPreviewLabel::SigDoubleClicked, this, &HDRBatchExposureWidget::OnPreviewDoubleClicked);
    outer->addWidget(m_pPreviewLabel);

    static const struct {
        const char* icon;
        const char* text;
    } actions[7] = {
        {"BatchSeriesLoad", QT_TR_NOOP("Als Projekt öffnen")},
        {"BatchSeriesDeactivate", QT_TR_NOOP("Bild deaktivieren")},
        {"BatchSeriesDelete", QT_TR_NOOP("Bild entfernen")},
        {"BatchSeriesNew", QT_TR_NOOP("Bild in neue Reihe verschieben")},
        {"BatchImageCut", QT_TR_NOOP("Bild ausschneiden")},
        {"BatchImagePaste", QT_TR_NOOP("Bild einfügen")},
        {"BatchImageDelete", QT_TR_NOOP("Bild entfernen")},
    };
    for (int i = 0; i < 7; ++i) {
        m_pActions[i] = new QAction(GUI::ThemeIcon(QString::fromLatin1(actions[i].icon)), tr(actions[i].text), this);
        connect(m_pActions[i], &QAction::triggered, this, &HDRBatchExposureWidget::contextMenuClicked);
    }
    m_pExposureSeries = new CExposureSeries(false);
}

HDRBatchExposureWidget::~HDRBatchExposureWidget() {
    // Bounded by the decoder's time limits; its pictures go with it.
    if (m_pHoverDecode) m_pHoverDecode->wait();
    m_pHoverDecode.reset();
    if (g_pBatchHoverSource && (g_pBatchHoverSource == m_pPreviewLabel ||
                                std::find(m_vLabels.begin(), m_vLabels.end(), g_pBatchHoverSource) != m_vLabels.end()))
        g_pBatchHoverSource = nullptr;
    ReleaseSeries();
}

int HDRBatchExposureWidget::ExposureCount() const { return m_pExposureSeries ? m_pExposureSeries->GetExposureCount() : 0; }

bool HDRBatchExposureWidget::CanTakeExposure() const {
    return !IsRefused() && m_pExposureSeries && m_pExposureSeries->GetExposureCount() < CExposureSeries::kMaxExposures;
}

bool HDRBatchExposureWidget::AddExposure(CExposure* exposure) {
    if (!m_pExposureSeries || !exposure) return false;
    const int before = m_pExposureSeries->GetExposureCount();
    if (!m_pExposureSeries->AppendExposure(exposure) || m_pExposureSeries->GetExposureCount() == before) return false;
    m_iPreviewGeneration = -1;
    RefreshThumbnails();
    return true;
}

CExposure* HDRBatchExposureWidget::TakeExposure(HDRExposureLabel* label, bool deleteIt) {
    const int n = ExposureCount();
    if (n == 0 || !label) return nullptr;
    int index = -1;
    for (int i = 0; i < n; ++i)
        if (m_vLabels[i] == label) index = i;
    if (index < 0) return nullptr;
    CExposure* e = m_pExposureSeries->GetExposure(index);
    m_pExposureSeries->RemoveExposure(e, deleteIt, true);
    m_iPreviewGeneration = -1;
    RefreshThumbnails();
    return deleteIt ? nullptr : e;
}

void HDRBatchExposureWidget::RefreshThumbnails() {
    for (int i = 0; i < 3; ++i) {
        m_vLabels[i]->setStyleSheet(QString());
        m_vLabels[i]->ClearPicture();
        m_vLabels[i]->setLineWidth(0);
        m_vLabels[i]->setVisible(i < 2);
    }
    const int n = std::min(ExposureCount(), 3);
    const QString sheet = GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("QLabel { border: 2px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; "
                       "background: rgb(%1, %2, %3); } QLabel:hover { border-color: #STYLE_MAINCOLOR+1;  "
                       "background: #STYLE_MAINCOLOR-2; } QLabel:disabled { border-color: #STYLE_BORDERCOLOR+3; }")
            .arg(46)
            .arg(46)
            .arg(46));
    for (int i = 0; i < n; ++i) {
        CExposure* e = m_pExposureSeries->GetExposure(i);
        // An image keeps its thumbnail's picture: it is made once, while the
        // image holds its pictures, and goes along when the image moves.
        auto* listed = dynamic_cast<CListedExposure*>(e);
        SListPicture picture = listed ? listed->m_Thumbnail : SListPicture();
        if (picture.isNull() && e->HoldsPictures())
            picture = m_vLabels[i]->MakePicture(e->GetPixmap(e->m_iPreviewWidth, e->m_iPreviewHeight, 0));
        if (listed) listed->m_Thumbnail = picture;
        m_vLabels[i]->SetPicture(picture);
        m_vLabels[i]->setStyleSheet(sheet);
        m_vLabels[i]->setLineWidth(2);
        m_vLabels[i]->show();
    }
    if (n > 0) {
        // Without its pictures the series keeps the result preview it shows
        // (its images changed: AddExposure and TakeExposure said so).
        if (m_pExposureSeries->HoldsPictures()) {
            if (g_operatorSource) ApplyOperatorSettings(m_pExposureSeries, g_operatorSource());
            {
                kfpipeline::CGuiRunGuard guard;
                m_pExposureSeries->CalculateHDR(!m_pExposureSeries->GetCurrentImage(nullptr, nullptr), true);
            }
            int w = 0, h = 0;
            if (m_pExposureSeries->GetCurrentImage(&w, &h)) {
                const QPixmap pm = m_pExposureSeries->GetPixmap(m_pExposureSeries->m_iPreviewWidth,
                                                                m_pExposureSeries->m_iPreviewHeight, 0);
                if (!pm.isNull()) {
                    // The operator's result alone, before the batch preset.
                    m_pPreviewLabel->SetPicture(m_pPreviewLabel->MakePicture(pm));
                    m_iPreviewGeneration = -1;
                    m_eResult = EResult::OperatorOnly;
                }
            }
        }
        UpdateTitle();
    }
}

void HDRBatchExposureWidget::SetOperatorSource(std::function<SBatchSettings()> source) {
    g_operatorSource = std::move(source);
}

void HDRBatchExposureWidget::ApplyOperatorSettings(CExposureSeries* series, const SBatchSettings& settings) {
    if (!series || !settings.hasOperator) return;
    series->m_sMergeKernel = settings.kernel;
    series->m_fDynamics = settings.dynamics;
    const size_t n = std::min(settings.params.size(), size_t(CExposureSeries::kParamRows * CExposureSeries::kParamColumns));
    std::memcpy(&series->m_fParams[0][0], settings.params.data(), n * sizeof(float));
}

void HDRBatchExposureWidget::UpdatePreview(bool recalculate, const SBatchSettings& settings,
                                           std::vector<SListDecode> decoded) {
    if (IsRefused() || IsRemoved() || !m_pExposureSeries || ExposureCount() == 0) return;
    if (settings.generation >= 0 && settings.generation == m_iPreviewGeneration) return;
    if (!m_pExposureSeries->HoldsPictures()) {
        if (!ReloadPictures(std::move(decoded))) return;
        recalculate = true;
    }
    decoded.clear();
    QPixmap pm;
    {
        // A preview run holds the program-wide run lock like every run; the
        // GUI thread waits for it without starving a worker's pixmap request.
        kfpipeline::CGuiRunGuard guard;
        pm = ResultPixmap(recalculate, settings);
        // The list shows only its labels' pictures; the series' pictures are
        // loaded again from the files when a setting changes. Kept, a folder
        // of thousands of photos would hold thousands of pictures.
        ReleasePictures();
    }
    if (pm.isNull()) return;
    m_pPreviewLabel->SetPicture(m_pPreviewLabel->MakePicture(pm));
    m_iPreviewGeneration = settings.generation;
    m_eResult = EResult::WithSettings;
    m_pResultPreset = settings.preset;
    m_pResultInputs = settings.inputs;
}

QPixmap HDRBatchExposureWidget::ResultPixmap(bool recalculate, const SBatchSettings& settings) {
    // The series' own result is given back after each preview: made again
    // from its images, with the operator settings it had.
    const bool released = !m_pExposureSeries->GetCurrentImage(nullptr, nullptr);
    if (recalculate) ApplyOperatorSettings(m_pExposureSeries, settings);
    if (recalculate || released) m_pExposureSeries->CalculateHDR(released, true);
    const bool preview = kfmodel::PreviewMode();
    const int size[2] = {preview ? m_pExposureSeries->m_iPreviewWidth : m_pExposureSeries->m_iWidth,
                         preview ? m_pExposureSeries->m_iPreviewHeight : m_pExposureSeries->m_iHeight};
    int w = 0, h = 0;
    const uint16_t* source = m_pExposureSeries->GetCurrentImage(&w, &h);
    if (!source) return QPixmap();
    CPostProcessing stack = settings.preset ? *settings.preset : CPostProcessing();
    stack.SetExposureSeries(m_pExposureSeries);
    // The label keeps the pixmap, the run state nothing: twenty series'
    // working buffers would otherwise stay for the window's life. A stopped
    // run leaves the label's picture as it was.
    kfpipeline::CRunState run;
    run.DiscardStoppedRuns();
    run.InitBuffer(source, size, size, false);
    const kfpipeline::SRunOutputs outputs =
        stack.Process(runInputs(settings), run, m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight, false);
    kfpipeline::CountRunTime(outputs);
    return outputs.stopped ? QPixmap() : run.Pixmap(false, false);
}

QStringList HDRBatchExposureWidget::FilesToReload() const {
    QStringList files;
    for (int i = 0; i < ExposureCount(); ++i)
        if (CExposure* e = m_pExposureSeries->GetExposure(i); e && !e->HoldsPictures()) files << e->GetFilePath();
    return files;
}

bool HDRBatchExposureWidget::ReloadPictures(std::vector<SListDecode> decoded) {
    for (int i = 0; i < ExposureCount(); ++i) {
        auto* e = dynamic_cast<CExposureBatch*>(m_pExposureSeries->GetExposure(i));
        if (!e || e->HoldsPictures()) continue;
        const auto ahead = std::find_if(decoded.begin(), decoded.end(),
                                        [&](const SListDecode& x) { return x.path == e->GetFilePath(); });
        SListDecode d = ahead != decoded.end() ? std::move(*ahead) : DecodeForList(e->GetFilePath());
        // The file changed since it was listed, or went: the run would
        // refuse it now, and the list says why.
        const int w = e->m_iWidth, h = e->m_iHeight;
        if (!d.bitmap || int(FreeImage_GetWidth(d.bitmap)) != w || int(FreeImage_GetHeight(d.bitmap)) != h) {
            if (d.bitmap && d.state == kfload::EHeader::Ok) {
                d.state = kfload::EHeader::Damaged;
                d.header.damage = kfload::EDamage::Undecodable;
            }
            MarkRefused(kfload::RefusalMessage(d.path, d.state, d.header));
            m_pExposureSeries->ReleasePictures();
            return false;
        }
        if (!e->SetImage(d.bitmap)) {
            MarkRefused(kfload::RefusalMessage(d.path, kfload::EHeader::NotEnoughMemory, d.header));
            m_pExposureSeries->ReleasePictures();
            return false;
        }
    }
    return true;
}

void HDRBatchExposureWidget::ReleasePictures() {
    if (m_pExposureSeries) m_pExposureSeries->ReleasePictures();
}

void HDRBatchExposureWidget::ReleaseFullSize() {
    if (!m_pExposureSeries) return;
    m_pExposureSeries->ReleaseFullBuffer();
    if (!kfmodel::PreviewMode()) return;
    for (int k = 0; k < m_pExposureSeries->GetExposureCount(); ++k)
        if (CExposure* e = m_pExposureSeries->GetExposure(k)) {
            std::vector<uint16_t>().swap(e->m_vWeightMap);
            std::vector<int16_t>().swap(e->m_vWeightCorrection);
        }
}

qint64 HDRBatchExposureWidget::HeldBytes() const {
    qint64 bytes = 0;
    const auto vector = [](const auto& v) { return qint64(v.capacity() * sizeof(v[0])); };
    if (m_pExposureSeries) {
        bytes += vector(m_pExposureSeries->m_vImage) + vector(m_pExposureSeries->m_vPreviewImage);
        for (int i = 0; i < m_pExposureSeries->GetExposureCount(); ++i)
            if (const CExposure* e = m_pExposureSeries->GetExposure(i)) {
                bytes += vector(e->m_vImage) + vector(e->m_vPreviewImage) + vector(e->m_vWeightMap) +
                         vector(e->m_vPreviewWeightMap) + vector(e->m_vWeightCorrection) +
                         vector(e->m_vPreviewWeightCorrection);
            }
    }
    for (const _HDRExposureLabel* label : m_vLabels) bytes += label->Picture().Bytes();
    return bytes + m_pPreviewLabel->Picture().Bytes();
}

float HDRBatchExposureWidget::CalcSimilarity(CExposure* exposure) const {
    return m_pExposureSeries ? m_pExposureSeries->CalcSimilarity(exposure) : 0.0f;
}

void HDRBatchExposureWidget::BuildFileList() {
    if (!m_pExposureSeries) return;
    m_VecSExp.clear();
    for (int i = 0; i < m_pExposureSeries->GetExposureCount(); ++i) {
        SExp s;
        s.path = m_pExposureSeries->GetExposure(i)->GetFilePath();
        s.bitmap = nullptr;
        m_VecSExp.push_back(s);
    }
}

void HDRBatchExposureWidget::ReleaseSeries() {
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
}

void HDRBatchExposureWidget::UpdateTitle() {
    if (IsRefused()) {
        setTitle(m_sRefusal);
        return;
    }
    if (!m_pExposureSeries || ExposureCount() == 0) return;
    setTitle(kfbatch::SeriesTitle(m_pExposureSeries->GetExposure(0)->GetFileName()));
}

void HDRBatchExposureWidget::MarkRefused(const QString& refusal) {
    m_sRefusal = refusal;
    if (isCheckable()) setChecked(false);
    setEnabled(false);
    setToolTip(refusal);
    UpdateTitle();
}

// ---------------------------------------------------------------- hover and menu

HDRExposureLabel* HDRBatchExposureWidget::FindLabel(QObject* sender) const {
    if (!sender) return nullptr;
    if (sender == m_pPreviewLabel) return m_pPreviewLabel;
    const int n = std::min(ExposureCount(), 3);
    for (int i = 0; i < n; ++i)
        if (m_vLabels[i] == sender) return m_vLabels[i];
    return nullptr;
}

void HDRBatchExposureWidget::labelEntered() {
    if (!m_bPreviewsReady || g_bBatchContextMenuOpen || !g_pBatchHoverLabel) return;
    HDRExposureLabel* label = FindLabel(sender());
    if (!label || label == g_pBatchHoverSource) return;
    // A label without a picture yet has nothing to enlarge.
    if (label->pixmap().isNull()) return;
    // The label is the hover's from here on, also while its enlarged
    // preview is still being made; leaving it ends the hover.
    g_pBatchHoverLabel->clear();
    g_pBatchHoverLabel->hide();
    g_pBatchHoverSource = label;
    ShowHover(label);
}

QPixmap HDRBatchExposureWidget::HoverPicture(HDRExposureLabel* label, QStringList* files, bool* busy) {
    *busy = false;
    files->clear();
    if (!label || !m_pExposureSeries) return QPixmap();
    if (label != m_pPreviewLabel) {
        const int i = int(std::find(m_vLabels.begin(), m_vLabels.end(), label) - m_vLabels.begin());
        CExposure* e = i < ExposureCount() ? m_pExposureSeries->GetExposure(i) : nullptr;
        if (!e) return QPixmap();
        if (!e->HoldsPictures()) {
            *files << e->GetFilePath();
            return QPixmap();
        }
        return _HDRExposureLabel::HoverOf(e->GetPixmap(e->m_iPreviewWidth, e->m_iPreviewHeight, 0));
    }
    if (m_eResult == EResult::None) return QPixmap();
    *files = FilesToReload();
    if (!files->isEmpty()) return QPixmap();
    // The same result the preview was made from; a run that holds the run
    // lock is not waited for here (a photo of it can take seconds).
    kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
    if (!guard.owns()) {
        *busy = true;
        return QPixmap();
    }
    if (m_eResult == EResult::WithSettings) {
        SBatchSettings settings;
        settings.preset = m_pResultPreset;
        settings.inputs = m_pResultInputs;
        return _HDRExposureLabel::HoverOf(ResultPixmap(false, settings));
    }
    m_pExposureSeries->CalculateHDR(!m_pExposureSeries->GetCurrentImage(nullptr, nullptr), true);
    return _HDRExposureLabel::HoverOf(
        m_pExposureSeries->GetPixmap(m_pExposureSeries->m_iPreviewWidth, m_pExposureSeries->m_iPreviewHeight, 0));
}

void HDRBatchExposureWidget::ShowHover(HDRExposureLabel* label, std::vector<SListDecode> decoded) {
    if (!label || label != g_pBatchHoverSource || !g_pBatchHoverLabel) {
        // The hover ended while it waited for the run lock.
        if (m_bHoverLoaded) ReleasePictures();
        m_bHoverLoaded = false;
        return;
    }
    // Pictures decoded for the hover are held only while its picture is
    // made (or the run lock is waited for): the series gives them back then.
    const bool afterDecode = !decoded.empty();
    bool loaded = m_bHoverLoaded;
    for (SListDecode& d : decoded)
        for (int i = 0; i < ExposureCount(); ++i) {
            auto* e = dynamic_cast<CExposureBatch*>(m_pExposureSeries->GetExposure(i));
            if (!e || e->HoldsPictures() || e->GetFilePath() != d.path || !d.bitmap) continue;
            // A file that changed since it was listed shows nothing enlarged;
            // the next preview or the run says why.
            if (int(FreeImage_GetWidth(d.bitmap)) != e->m_iWidth || int(FreeImage_GetHeight(d.bitmap)) != e->m_iHeight)
                continue;
            loaded = e->SetImage(d.bitmap) || loaded;
        }
    decoded.clear();
    QStringList files;
    bool busy = false;
    const QPixmap pm = HoverPicture(label, &files, &busy);
    m_bHoverLoaded = loaded && busy;
    if (loaded && !busy) ReleasePictures();
    if (pm.isNull()) {
        if (busy) QTimer::singleShot(100, this, [this, label] { ShowHover(label); });
        // Decoded once: a file that gives no picture now is not asked again.
        else if (!files.isEmpty() && !afterDecode && !m_pHoverDecode) {
            m_pHoverDecode.reset(QThread::create([this, files] {
                for (const QString& f : files) m_HoverDecoded.push_back(DecodeForList(f));
            }));
            connect(m_pHoverDecode.get(), &QThread::finished, this, &HDRBatchExposureWidget::HoverDecoded,
                    Qt::QueuedConnection);
            m_pHoverDecode->start(QThread::LowPriority);
        }
        return;
    }
    // Above the label as a rule, never over it: a preview under the pointer
    // would take the clicks meant for the label (a double-click that opens
    // the series). It is placed before it shows, so the window system never
    // puts it anywhere else first.
    const QRect at(label->mapToGlobal(QPoint(0, 0)), label->size());
    const QScreen* screen = label->screen();
    const QRect place = kfbatch::HoverGeometry(at, pm.size(), screen ? screen->availableGeometry() : QRect());
    if (place.isEmpty()) return;
    g_pBatchHoverLabel->setPixmap(place.size() == pm.size()
                                      ? pm
                                      : pm.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    g_pBatchHoverLabel->setFixedSize(place.size());
    // The picture's own rectangle (a frame, where the platform adds one,
    // lies outside it).
    g_pBatchHoverLabel->setGeometry(place);
    g_pBatchHoverLabel->show();
}

void HDRBatchExposureWidget::HoverDecoded() {
    if (!m_pHoverDecode || sender() != m_pHoverDecode.get()) return;
    m_pHoverDecode->wait();
    m_pHoverDecode.reset();
    std::vector<SListDecode> decoded = std::move(m_HoverDecoded);
    m_HoverDecoded.clear();
    // Shown only while the pointer still rests on one of the widget's labels.
    if (HDRExposureLabel* label = FindLabel(g_pBatchHoverSource)) ShowHover(label, std::move(decoded));
}

void HDRBatchExposureWidget::labelLeft() {
    if (!m_bPreviewsReady || g_bBatchContextMenuOpen || !g_pBatchHoverLabel) return;
    HDRExposureLabel* label = FindLabel(sender());
    if (!label || label != g_pBatchHoverSource) return;
    g_pBatchHoverLabel->clear();
    g_pBatchHoverLabel->hide();
    g_pBatchHoverSource = nullptr;
}

QMenu* HDRBatchExposureWidget::BuildContextMenu(QWidget* parent, const QPoint& globalPos) {
    auto* menu = new QMenu(parent);
    m_pContextLabel = nullptr;
    if (m_bPreviewsReady) {
        const int n = std::min(ExposureCount(), 3);
        for (int i = 0; i < n && !m_pContextLabel; ++i)
            if (m_vLabels[i]->rect().contains(m_vLabels[i]->mapFromGlobal(globalPos))) m_pContextLabel = m_vLabels[i];
        menu->addAction(m_pActions[0]);
        menu->addSeparator();
        if (!m_iBrowserMode) {
            menu->addAction(m_pActions[1]);
            menu->addAction(m_pActions[2]);
        }
    } else if (!m_iBrowserMode) {
        menu->addAction(m_pActions[1]);
    }
    return menu;
}

void HDRBatchExposureWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (g_pBatchHoverLabel) {
        g_pBatchHoverLabel->clear();
        g_pBatchHoverLabel->hide();
    }
    g_pBatchHoverSource = nullptr;
    g_bBatchContextMenuOpen = true;
    if (isCheckable()) setChecked(true);
    QMenu* menu = BuildContextMenu(this, event->globalPos());
    if (!menu->isEmpty()) menu->exec(event->globalPos());
    delete menu;
    g_bBatchContextMenuOpen = false;
    QWidget::contextMenuEvent(event);
}

void HDRBatchExposureWidget::contextMenuClicked() {
    QObject* s = sender();
    if (s == m_pActions[0]) emit openSeriesAsProject();
    else if (s == m_pActions[1]) setChecked(false);
    else if (s == m_pActions[2]) emit removeSeries();
    else if (s == m_pActions[3]) emit createNewSeries(m_pContextLabel);
    else if (s == m_pActions[4]) emit cutExposure(m_pContextLabel);
    else if (s == m_pActions[5]) emit pasteExposure();
    else if (s == m_pActions[6]) emit removeExposure(m_pContextLabel);
}

void HDRBatchExposureWidget::OnPreviewDoubleClicked() {
    if (m_bPreviewsReady) emit openSeriesAsProject();
}

// ---------------------------------------------------------------- output steps

namespace {

// The master's part of the output: the metadata its load read (never its
// file read again), its resolution, its values' profile.
HDRBatchExposureWidget::SOutputMaster outputMaster(const CExposure* e) {
    HDRBatchExposureWidget::SOutputMaster m;
    if (!e) return m;
    m.path = e->GetFilePath();
    m.metadata = e->m_FileMetadata;
    m.dpi = e->m_iResolutionDpi;
    m.colorProfile = kf::files::PictureProfile(e);
    return m;
}

}  // namespace

std::unique_ptr<CExposureSeries> HDRBatchExposureWidget::LoadFullSeries(const VecSExp& files,
                                                                        const SBatchSettings& settings,
                                                                        const QString& title) {
    // A series of its own for the output: the widget's preview series stays
    // untouched on the GUI thread, and only this one is at full size.
    std::unique_ptr<CExposureSeries> series(new CExposureSeries(false));
    ApplyOperatorSettings(series.get(), settings);
    HDRProgressThread::messageText(kBatchStepBatchSeriesWidget, tr("Bildvorbereitung") + QStringLiteral(": ") + title, eMSG_INFO);
    VecSExp list = files;
    series->LoadImages(list);
    if (series->GetExposureCount() > 0) return series;
    HDRProgressThread::messageText(kBatchStepBatchSeriesWidget, tr("Belichtungsreihe konnte nicht geladen werden."), eMSG_WARNING);
    return nullptr;
}

bool HDRBatchExposureWidget::LoadAndProcess(const VecSExp& files, const SBatchSettings& settings,
                                            const QString& title, kf::core::HeapBlock<uint16_t>* result, int* width,
                                            int* height, SOutputMaster* master) {
    kfpipeline::CRunGuard guard;
    SFullSize fullSize;
    std::unique_ptr<CExposureSeries> series = LoadFullSeries(files, settings, title);
    if (!series) return false;
    *master = outputMaster(series->m_pMaster ? series->m_pMaster : series->GetExposure(0));
    HDRProgressThread::messageText(kBatchStepBatchSeriesWidget, tr("Post Processing") + QStringLiteral(": ") + title, eMSG_INFO);
    int w = 0, h = 0;
    const uint16_t* source = series->GetCurrentImage(&w, &h);
    if (!source) return false;
    const int size[2] = {w, h};
    CPostProcessing stack = settings.preset ? *settings.preset : CPostProcessing();
    stack.SetExposureSeries(series.get());
    // A full-size series' buffers are given back after it. A stopped run's
    // photo is not written, so the run keeps no copy to put back.
    kfpipeline::CRunState state;
    state.DiscardStoppedRuns();
    if (!state.InitBuffer(source, size, size, false)) return false;
    // The run works on its own buffer from here on: the series' pictures
    // would only sit beside it.
    series->ReleasePixels();
    const kfpipeline::SRunOutputs outputs = stack.Process(runInputs(settings), state, series->m_iWidth, series->m_iHeight, false);
    kfpipeline::CountRunTime(outputs);
    // The operators' idle working blocks go back to the system after each
    // photo: kept, they would sit beside the next photo's load and the last
    // one's writing.
    MP_UI_FreeScratchPool();
    int bw = 0, bh = 0;
    state.WorkBufferSize(&bw, &bh);
    if (outputs.stopped || !state.WorkBuffer() || bw != w || bh != h) return false;
    *result = state.TakeWorkBuffer();
    *width = w;
    *height = h;
    return true;
}

FIBITMAP* HDRBatchExposureWidget::LoadAndMerge32(const VecSExp& files, const SBatchSettings& settings,
                                                 const QString& title, bool* loaded, SOutputMaster* master) {
    kfpipeline::CRunGuard guard;
    SFullSize fullSize;
    *loaded = false;
    std::unique_ptr<CExposureSeries> series = LoadFullSeries(files, settings, title);
    if (!series) return nullptr;
    *loaded = true;
    CExposure* e = series->m_pMaster ? series->m_pMaster : series->GetExposure(0);
    *master = outputMaster(e);
    const size_t pixels = size_t(series->m_iWidth) * size_t(series->m_iHeight);
    // A single photo's merge keeps no maps: they are made for the bitmap.
    series->EnsureFullWeightMaps();
    if (!e || e->m_vImage.size() < pixels * 3 || e->m_vWeightMap.size() < pixels ||
        e->m_vWeightCorrection.size() < pixels)
        return nullptr;
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGBF, series->m_iWidth, series->m_iHeight);
    if (!bitmap) return nullptr;
    MP_MergeBitmapData job;
    job.width = series->m_iWidth;
    job.height = series->m_iHeight;
    job.image = e->m_vImage.data();
    job.weight = e->m_vWeightMap.data();
    job.ghost = e->m_vWeightCorrection.data();
    job.bitmap = bitmap;
    if (MP_UI_MergeExposuresToBitmap(&job, 0, job.height, 4) != 0) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}
