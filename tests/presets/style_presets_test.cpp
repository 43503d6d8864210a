// The shipped style-look presets on the presets dock: they load, fill the
// "Stile" group and each tile renders its own look.
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include "gui/exposure_label.h"
#include "presets_support.h"

using namespace kfpresettest;

// Copies the shipped style presets into the fixture's temporary program folder, builds the dock
// from them and checks the loaded operators and the filter button's count. It then shows the dock,
// filters to the style group, recalculates and compares the tiles' rendered pixels. The copy has
// to come before MakeDock, and the dock has to be shown and calculated before the tiles are
// grabbed.
TEST_F(PresetsTest, ShippedStylePresetsFillTheStyleGroupAndRenderTheirTiles) {
    const QString shipped = QStringLiteral(KF_SOURCE_DIR) + QStringLiteral("/data/settings/");
    const QStringList files =
        QDir(shipped).entryList({QStringLiteral("keenframepp_v2_style_*.ini")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 11);
    for (const QString& f : files) ASSERT_TRUE(QFile::copy(shipped + f, SystemFile(f))) << f.toStdString();
    MakeDock();
    ASSERT_EQ(dock->PresetCount(), 11);
    // Stays -1 when no button text starts with the group name; the assertion after the loop then
    // stops the test before the value is used as an index.
    int styleButton = -1;
    for (int b = 0; b < dock->FilterButtonCount(); ++b)
        if (dock->FilterButton(b)->text().startsWith(QStringLiteral("Stile"))) styleButton = b;
    ASSERT_GE(styleButton, 0);
    EXPECT_EQ(dock->FilterButton(styleButton)->text(), QStringLiteral("Stile: 11"));
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(Tile(i)->m_bLoadFailed) << i;
        ASSERT_EQ(Tile(i)->GetPostProcessing()->m_vOperators.size(), 1) << i;
        EXPECT_TRUE(Tile(i)->GetPostProcessing()->m_vOperators[0].Kernel.startsWith(QStringLiteral("MP_calcPixelStyle")));
    }

    ShowDock();
    dock->FilterButton(styleButton)->click();
    EXPECT_TRUE(dock->FilterButton(styleButton)->isChecked());
    dock->RecalculatePresets(0);
    QSet<QByteArray> looks;
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(Tile(i)->m_bPreviewCalculated) << i;
        const QImage shot = Tile(i)->GetLabel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The byte array takes its own copy, as the image dies with each pass. Equal pictures fall
        // together in the set, so two identical looks would leave 10 entries.
        looks.insert(QByteArray(reinterpret_cast<const char*>(shot.constBits()), int(shot.sizeInBytes())));
    }
    // Every look gives its own picture.
    EXPECT_EQ(looks.size(), 11);
    kftest::Screenshot(dock, QStringLiteral("presets_dock_styles"));
    dock->TilesArea()->verticalScrollBar()->setValue(dock->TilesArea()->verticalScrollBar()->maximum());
    kftest::Screenshot(dock, QStringLiteral("presets_dock_styles_end"));
}
