// What the batch tests share: pictures written as real image files into a
// temporary source folder, a batch window with a recording frame host and an
// answering dialog service, and waits for the window's scan, previews and
// run (driven by the event loop, never by sleeping a fixed time).
#pragma once

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "app/program_settings.h"
#include "batch/batch_window.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui_support.h"

namespace kfbatchtest {

// Writes the image as a file of the path's type (8-bit for JPEG and PNG).
inline bool WriteImage(const QString& path, const kftest::Rgb16Image& img) {
    const QByteArray name = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(name.constData());
    const bool eightBit = fif == FIF_JPEG || fif == FIF_PNG || fif == FIF_BMP;
    FIBITMAP* bmp = eightBit ? FreeImage_Allocate(img.width, img.height, 24) : FreeImage_AllocateT(FIT_RGB16, img.width, img.height);
    if (!bmp) return false;
    for (int y = 0; y < img.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, img.height - 1 - y);
        for (int x = 0; x < img.width; ++x) {
            if (eightBit) {
                line[x * 3 + FI_RGBA_RED] = BYTE(img.at(x, y, 0) >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(img.at(x, y, 1) >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(img.at(x, y, 2) >> 8);
            } else {
                auto* px = reinterpret_cast<FIRGB16*>(line) + x;
                px->red = img.at(x, y, 0);
                px->green = img.at(x, y, 1);
                px->blue = img.at(x, y, 2);
            }
        }
    }
    const bool ok = FreeImage_Save(fif, bmp, name.constData(), fif == FIF_JPEG ? 95 : 0);
    FreeImage_Unload(bmp);
    return ok;
}

// A small picture with some structure (at least 500 x 500, as the loader
// asks of an image that is to be processed at full size).
inline kftest::Rgb16Image Picture(int w = 520, int h = 500, int seed = 1) {
    return kftest::noisyGradient(w, h, 0.02f, seed);
}

class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(source.isValid() && target.isValid());
        GUI::SetDialogService(&dialogs);
        window = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        if (window && window->isVisible()) window->close();
        window.reset();
        GUI::SetDialogService(nullptr);
        MP_UI_SetBatchMode(0);
        CProgramSettings::Instance()->SetPreviewMode(true);
    }
    QString Src(const QString& name) const { return source.filePath(name); }
    QString Dst(const QString& name) const { return target.filePath(name); }

    // Shows the window (its show actions run) and scans `folder`.
    void ShowAndScan(const QString& folder) {
        if (!window->isVisible()) window->show();
        window->m_pSourceEdit->setText(folder);
        WaitReady();
    }
    // Waits until the scan, the loading and the previews are done.
    bool WaitReady(int ms = 60000) {
        return QTest::qWaitFor([&] { return window->PreviewsDone() && !window->IsLoading(); }, ms);
    }
    bool WaitRunEnd(int ms = 120000) {
        return QTest::qWaitFor([&] { return !window->IsRunning() && !window->Progress(); }, ms);
    }
    void Start(const QString& targetFolder) {
        window->m_pTargetEdit->setText(targetFolder);
        window->startClicked();
    }

    kftest::FakeFrameHost host;
    GUI::CAnsweringDialogService dialogs;
    QTemporaryDir source;
    QTemporaryDir target;
    std::unique_ptr<HDRBatchWindow> window;
};

}  // namespace kfbatchtest
