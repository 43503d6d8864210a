// Shared pieces of the selective painter tests: the photograph as the
// program's images, a painter host that answers from queues, and a window
// set up on it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "common/test_images.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "preview/preview_fixtures.h"
#include "preview/viewer_host.h"
#include "selectivepainting/sepa_host.h"
#include "selectivepainting/sepa_window.h"

namespace kfsepatest {

// Several rounds, because handling one batch of events can post further ones, such as layout
// requests followed by repaints.
inline void process() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The merged image and the result image of the program.
class PhotoViewerHost : public Preview::IViewerHost {
public:
    // The host registers itself for its lifetime, and the destructor resets the registration to
    // null whatever is registered then. Two of these alive at the same time would therefore
    // disturb each other.
    PhotoViewerHost() { Preview::SetViewerHost(this); }
    ~PhotoViewerHost() override { Preview::SetViewerHost(nullptr); }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        width = hdr.width;
        height = hdr.height;
        return hdr.px.empty() ? none(width, height) : hdr.data();
    }
    const unsigned short* GetResultImage(int& width, int& height) const override {
        width = result.width;
        height = result.height;
        return result.px.empty() ? none(width, height) : result.data();
    }
    kftest::Rgb16Image hdr, result;
};

class QueuePainterHost : public SelectivePainting::IPainterHost {
public:
    QueuePainterHost() { SelectivePainting::SetPainterHost(this); }
    ~QueuePainterHost() override { SelectivePainting::SetPainterHost(nullptr); }
    QString GetOpenImageFileName() override {
        // An empty queue answers with an empty name, which is how a test plays a user who chose no
        // file.
        if (files.empty()) return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    }
    int LoadImageToGreyMask(const QString&, int width, int height, unsigned short* grey) override {
        // Without a queued code the load succeeds. The grey buffer is written on code 0 alone and
        // must hold width * height values; the ramp restarts at 0 with pixel 65536.
        const int code = codes.empty() ? 0 : codes.front();
        if (!codes.empty()) codes.pop_front();
        if (code == 0)
            for (int i = 0; i < width * height; ++i) grey[i] = uint16_t(i % 65536);
        return code;
    }
    int LoadImageToRGB48(const QString&, int width, int height, unsigned short* rgb, int* fw, int* fh) override {
        for (int i = 0; i < width * height * 3; ++i) rgb[i] = uint16_t((i * 37) % 65536);
        // The reported file size is a fixed 640 x 480, independent of the requested size, so a
        // test can tell the file's size from the size it was loaded at.
        if (fw) *fw = 640;
        if (fh) *fh = 480;
        return 0;
    }
    void SaveGreyMask(int width, int height, const unsigned short* mask) override {
        // The mask is copied so that a test can compare it after the call has returned. The
        // factors are widened first to keep the product out of int range limits.
        saved.assign(mask, mask + size_t(width) * size_t(height));
    }
    bool AutoUndo() const override { return autoUndo; }
    bool SafetyQuestions() const override { return safety; }
    QString SettingsFolder() const override { return folder.path() + QStringLiteral("/"); }

    std::deque<QString> files;
    std::deque<int> codes;
    std::vector<uint16_t> saved;
    bool autoUndo = true;
    bool safety = true;
    QTemporaryDir folder;
};

// The coffee photograph (a crop of another photograph when it is missing).
inline kftest::Rgb16Image coffee() {
    kftest::Rgb16Image img = kftest::skimagePhoto("coffee.png");
    if (img.px.empty()) img = kftest::photoCrop();
    return img;
}

struct PainterFixture : ::testing::Test {
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    PhotoViewerHost images;
    QueuePainterHost host;
    GUI::CAnsweringDialogService dialogs;
    // Declared last, so the window is created after the hosts it uses. The destructor resets it
    // explicitly, since it must be gone before the dialog service is withdrawn.
    std::unique_ptr<CSelectivePainter> w;

    PainterFixture() { GUI::SetDialogService(&dialogs); }
    ~PainterFixture() override {
        w.reset();
        GUI::SetDialogService(nullptr);
    }
    // Opens the window on the image (the coffee photograph by default).
    CSelectivePainter* open(const kftest::Rgb16Image& img = coffee(), QSize size = QSize(1300, 820)) {
        // The images have to be in place before the window is built and SetUp() runs. Events are
        // processed after show() so that the layout has its real sizes by then.
        images.hdr = img;
        images.result = img;
        w = std::make_unique<CSelectivePainter>();
        w->resize(size);
        w->show();
        process();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns the window.
        EXPECT_TRUE(w->SetUp());
        process();
        return w.get();
    }
    // Selects the mask of the kind at the combo index.
    void select(int kind, int comboIndex) {
        w->MaskControls()->OnTypeSelected(kind, true);
        {
            // The signals are blocked while the index changes, so the selection is made once, by
            // the direct call to OnSubTypeSelected() below, and not a second time through the
            // combo box.
            const QSignalBlocker block(w->MaskControls()->MaskCombo());
            w->MaskControls()->MaskCombo()->setCurrentIndex(comboIndex);
        }
        w->MaskControls()->OnSubTypeSelected(comboIndex);
        process();
    }
    // The selection is looked up at each call. A reference kept across select() still refers to
    // the mask selected before.
    Helper::CGrey16Buffer& selectedMask() { return w->MaskContainer()->GetMaskBuffer(w->MaskContainer()->Selected()); }
};

// Mouse events on the image view in widget coordinates.
inline void mouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    // As in Qt's own events, held is the state after the event: a press includes its button, a
    // release no longer does, and a move has no button of its own.
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

}  // namespace kfsepatest
