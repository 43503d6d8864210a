// The batch window's series list: adding, hiding and deleting series widgets,
// the images group's title, and the context actions of the series widgets
// with the small exposure clipboard of cut and paste.
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "batch/batch_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "platform/memory_info.h"

QString HDRBatchWindow::ImagesTitle() const { return m_pImagesGroup->title(); }

// Null slots left by removeBatchExposure and series reporting IsRemoved() do not count: five slots
// with one null and one removed give ": 3".
void HDRBatchWindow::UpdateImagesTitle() {
    int visible = 0;
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w && !w->IsRemoved()) ++visible;
    m_pImagesGroup->setTitle(m_ImagesTitle + QStringLiteral(": %1").arg(visible));
}

// Takes over the exposure: the new widget keeps it or, when AddExposure refuses it, it is deleted
// here, so callers must not use the pointer afterwards. The widget is appended in both cases and
// its index is the last one, which contextCreateNewSeries relies on.
HDRBatchExposureWidget* HDRBatchWindow::AddSeriesWidget(CExposure* exposure) {
    auto* w = new HDRBatchExposureWidget(m_iBrowserMode);
    m_pSeriesLayout->addWidget(w);
    m_SeriesWidgets.append(w);
    if (!w->AddExposure(exposure)) delete exposure;
    m_pSeriesContent->adjustSize();
    // Counts the other series and adds one for the new widget, whatever its own IsRemoved() says.
    int visible = 0;
    for (HDRBatchExposureWidget* s : m_SeriesWidgets)
        if (s && s != w && !s->IsRemoved()) ++visible;
    m_pImagesGroup->setTitle(m_ImagesTitle + QStringLiteral(": %1").arg(visible + 1));
    connect(w, &HDRBatchExposureWidget::openSeriesAsProject, this, &HDRBatchWindow::contextMenuOpenSeriesAsProject);
    connect(w, &HDRBatchExposureWidget::removeSeries, this, &HDRBatchWindow::contextMenuRemoveSeries);
    connect(w, &HDRBatchExposureWidget::createNewSeries, this, &HDRBatchWindow::contextCreateNewSeries);
    connect(w, &HDRBatchExposureWidget::cutExposure, this, &HDRBatchWindow::contextMenuCutExposure);
    connect(w, &HDRBatchExposureWidget::pasteExposure, this, &HDRBatchWindow::contextMenuPasteExposure);
    connect(w, &HDRBatchExposureWidget::removeExposure, this, &HDRBatchWindow::contextMenuRemoveExposure);
    HideHover();
    return w;
}

// Only forgets the cut. The label's enabled state is not touched, so a caller that wants it usable
// again enables it first.
void HDRBatchWindow::ClearClipboard() {
    m_pCutSeries = nullptr;
    m_pCutLabel = nullptr;
}

void HDRBatchWindow::ClearSeriesWidgets() {
    m_bCancel = false;
    HideHover();
    // Noted before the list is emptied, because the memory is handed back only when there were
    // slots.
    const bool any = !m_SeriesWidgets.isEmpty();
    for (int i = m_SeriesWidgets.size() - 1; i >= 0; --i)
        if (HDRBatchExposureWidget* w = m_SeriesWidgets[i]) {
            m_pSeriesLayout->removeWidget(w);
            delete w;
        }
    m_SeriesWidgets.clear();
    m_pImagesGroup->setTitle(m_ImagesTitle);
    ClearClipboard();
    // A list of thousands of photos leaves as many small holes in the heap.
    if (any) kf::platform::returnFreeMemory();
}

// The slot becomes null instead of leaving the list, so the indices of later series stay valid.
// The clipboard is cleared before the delete, as m_pCutSeries would otherwise dangle.
void HDRBatchWindow::removeBatchExposure(quint32 index) {
    HDRBatchExposureWidget* w = SeriesWidget(int(index));
    if (!w) return;
    if (w == m_pCutSeries) ClearClipboard();
    HideHover();
    m_pSeriesLayout->removeWidget(w);
    delete w;
    m_SeriesWidgets[int(index)] = nullptr;
    UpdateImagesTitle();
}

// Keeps the widget object in its slot, unlike removeBatchExposure. The context actions call this
// while a signal of that same widget is being delivered, when deleting it would destroy the sender
// under its own call.
void HDRBatchWindow::disableBatchExposure(quint32 index) {
    HDRBatchExposureWidget* w = SeriesWidget(int(index));
    if (!w) return;
    if (w == m_pCutSeries) ClearClipboard();
    HideHover();
    if (w->isCheckable()) w->setChecked(false);
    w->hide();
    w->ReleaseSeries();
    UpdateImagesTitle();
}

// Works only inside a slot reached through a signal; in a direct call sender() is null and the
// result is -1. Null slots are skipped, so they never match a null sender.
int HDRBatchWindow::IndexOfSender() const {
    QObject* s = sender();
    for (int i = 0; i < m_SeriesWidgets.size(); ++i)
        if (m_SeriesWidgets[i] && static_cast<QObject*>(m_SeriesWidgets[i]) == s) return i;
    return -1;
}

void HDRBatchWindow::allActiveClicked() {
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w && w->isEnabled() && w->isCheckable()) w->setChecked(true);
}

void HDRBatchWindow::allInactiveClicked() {
    for (HDRBatchExposureWidget* w : m_SeriesWidgets)
        if (w && w->isEnabled() && w->isCheckable()) w->setChecked(false);
}

// Goes by index because disableBatchExposure wants one; that call leaves the list's length
// unchanged, so the loop stays valid.
void HDRBatchWindow::onepicSeriesClicked() {
    for (int i = 0; i < m_SeriesWidgets.size(); ++i) {
        HDRBatchExposureWidget* w = m_SeriesWidgets[i];
        if (w && w->isEnabled() && !w->IsRemoved() && w->ExposureCount() == 1) disableBatchExposure(quint32(i));
    }
}

void HDRBatchWindow::contextMenuOpenSeriesAsProject() {
    const int i = IndexOfSender();
    if (i >= 0) {
        m_SeriesWidgets[i]->BuildFileList();
        m_SelectedSeries = m_SeriesWidgets[i]->GetFileList();
    }
    // The short delay lets the series widget's signal return before the window closes.
    QTimer::singleShot(5, this, &HDRBatchWindow::close);
}

void HDRBatchWindow::contextMenuRemoveSeries() {
    const int i = IndexOfSender();
    if (i >= 0) disableBatchExposure(quint32(i));
}

// Cutting only marks the image: the label is greyed and remembered, while the exposure stays in
// its series until the paste. One image can be cut at a time, so an earlier cut label is enabled
// again.
void HDRBatchWindow::contextMenuCutExposure(HDRExposureLabel* label) {
    const int i = IndexOfSender();
    if (i < 0 || !label) return;
    if (m_pCutLabel) m_pCutLabel->setEnabled(true);
    label->setEnabled(false);
    m_pCutSeries = m_SeriesWidgets[i];
    m_pCutLabel = label;
}

void HDRBatchWindow::contextMenuPasteExposure() {
    const int target = IndexOfSender();
    if (target < 0 || !m_pCutSeries || !m_pCutLabel) return;
    // Kept in a local because disableBatchExposure below clears m_pCutSeries when the source has
    // run empty.
    HDRBatchExposureWidget* source = m_pCutSeries;
    m_pCutLabel->setEnabled(true);
    HDRBatchExposureWidget* sender = m_SeriesWidgets[target];
    // A full target would drop the image once it has left its series: the
    // paste is refused and the image stays where it was.
    if (source == sender || !sender->CanTakeExposure()) {
        ClearClipboard();
        return;
    }
    // From here the exposure belongs to no series, so each path has to hand it to one or delete
    // it.
    CExposure* e = source->TakeExposure(m_pCutLabel, false);
    if (!e) {
        ClearClipboard();
        return;
    }
    if (!sender->AddExposure(e)) {
        // Another size: the image goes back to its own series.
        if (!source->AddExposure(e)) delete e;
        ClearClipboard();
        return;
    }
    sender->RefreshThumbnails();
    // Looked up while the source is still in its slot; both the hiding of an empty source and the
    // previews thread need the index.
    const int sourceIndex = int(std::find(m_SeriesWidgets.begin(), m_SeriesWidgets.end(), source) - m_SeriesWidgets.begin());
    if (source->ExposureCount() == 0) disableBatchExposure(quint32(sourceIndex));
    else source->RefreshThumbnails();
    StartPreviewsThread(sourceIndex, target, true);
    ClearClipboard();
}

void HDRBatchWindow::contextCreateNewSeries(HDRExposureLabel* label) {
    const int i = IndexOfSender();
    if (i < 0 || !label) return;
    label->setEnabled(true);
    // The label is about to lose its exposure, so a pending cut of it must not survive to a later
    // paste.
    if (label == m_pCutLabel) ClearClipboard();
    HDRBatchExposureWidget* sender = m_SeriesWidgets[i];
    CExposure* e = sender->TakeExposure(label, false);
    if (!e) return;
    sender->RefreshThumbnails();
    HDRBatchExposureWidget* w = AddSeriesWidget(e);
    w->m_bPreviewsReady = true;
    m_pScrollArea->verticalScrollBar()->setValue(0);
    // AddSeriesWidget appended the new series, so its index is the last one.
    StartPreviewsThread(m_SeriesWidgets.size() - 1, -1, true);
}

void HDRBatchWindow::contextMenuRemoveExposure(HDRExposureLabel* label) {
    const int i = IndexOfSender();
    if (i < 0 || !label) return;
    HDRBatchExposureWidget* sender = m_SeriesWidgets[i];
    // Done before the exposure is taken, so the clipboard cannot keep pointing at a label whose
    // image is gone.
    if (sender == m_pCutSeries && label == m_pCutLabel) ClearClipboard();
    sender->TakeExposure(label, true);
    if (sender->ExposureCount() == 0) {
        disableBatchExposure(quint32(i));
    } else {
        sender->RefreshThumbnails();
        StartPreviewsThread(i, -1, true);
    }
}
