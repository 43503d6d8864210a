// Image buffers, the composite-image container, thumbnails and the texture
// chooser of the selective painter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "gui/gui_support.h"
#include "gui/image_buffer.h"
#include "selectivepainting/sepa_buffers.h"
#include "operators/selective/selective_effects.h"
#include "selectivepainting/sepa_thumbnail.h"

namespace {

using Helper::CARGB32Buffer;
using Helper::CExceptionInvalidParameter;
using Helper::CGrey16Buffer;
using Helper::CRGB48Buffer;

// Create() returns true when it allocates a block and false when the present block is large
// enough, so false is no failure here: the 50 x 50 image needs 2500 elements and fits into the
// 10000 of the first call.
TEST(SePaBuffers, CreateGrowsOnlyAndRejectsEmptySizes) {
    CGrey16Buffer grey;
    EXPECT_FALSE(grey.IsValid());
    EXPECT_EQ(grey.Data(), nullptr);
    EXPECT_TRUE(grey.Create(QSize(100, 100)));
    const uint16_t* block = grey.Data();
    // A smaller image keeps the larger block and reports its own size.
    EXPECT_FALSE(grey.Create(QSize(50, 50)));
    EXPECT_EQ(grey.Data(), block);
    EXPECT_EQ(grey.Size(), QSize(50, 50));
    // The capacity stays at 100 * 100 from the first call although Size() now reports 50 x 50, so
    // the block is larger than the image it holds.
    EXPECT_EQ(grey.m_nCapacity, 10000u);
    EXPECT_TRUE(grey.IsValid());

    for (const QSize bad : {QSize(0, 5), QSize(5, 0), QSize(-3, 4)}) {
        // A new buffer for each size, so that IsValid() below tells about the rejected call and
        // not about a block left from an earlier one.
        CRGB48Buffer rgb;
        try {
            rgb.Create(bad);
            ADD_FAILURE() << bad.width() << "x" << bad.height();
        } catch (const CExceptionInvalidParameter& e) {
            EXPECT_STREQ(e.what(), "Invalid parameter detected");
        }
        EXPECT_FALSE(rgb.IsValid());
    }

    // The capture must exist before Destroy() runs, because it is that call's log line that is
    // checked. The line reports the capacity of 10000 elements, not the 2500 of the current image.
    kftest::StdoutCapture out;
    grey.Destroy();
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CGrowingBuffer::Destroy-> 10000")));
    EXPECT_EQ(grey.Size(), QSize(0, 0));
    EXPECT_EQ(grey.Data(), nullptr);
}

TEST(SePaBuffers, CopyInvertClearAndFlip) {
    CGrey16Buffer a, b;
    a.Create(QSize(10, 10));
    b.Create(QSize(5, 20));
    // The largest value is 99 * 600 = 59400, which still fits into 16 bits, so no element wraps.
    for (int i = 0; i < 100; ++i) a.Data()[i] = uint16_t(i * 600);
    // Same element count: copied; different element counts: nothing.
    EXPECT_TRUE(b.CopyFrom(a));
    EXPECT_EQ(b.Data()[99], 99 * 600);
    CRGB48Buffer rgb;
    rgb.Create(QSize(10, 10));
    // Both images are 10 x 10, but the colour one has 300 elements and the grey one 100, so the
    // copy is refused in both directions.
    EXPECT_FALSE(rgb.CopyFrom(a));
    EXPECT_FALSE(a.CopyFrom(rgb));
    CGrey16Buffer empty;
    EXPECT_FALSE(empty.CopyFrom(a));

    // The content flag is separate from the values: b already ends in 59400, yet the flag is not
    // set until Invert() runs.
    EXPECT_FALSE(b.HasContent());
    b.Invert();
    EXPECT_TRUE(b.HasContent());
    EXPECT_EQ(b.Data()[0], 65535);
    EXPECT_EQ(b.Data()[99], 65535 - 99 * 600);
    b.Clear();
    EXPECT_EQ(b.Data()[99], 0);

    CRGB48Buffer img;
    img.Create(QSize(3, 2));
    // Element (y * 3 + x) * 3 + channel holds its own index, so row 0 reads 0 to 8. After FlipX()
    // it reads 6 7 8 3 4 5 0 1 2: whole pixels change places while the channels inside a pixel
    // keep their order.
    for (int i = 0; i < 18; ++i) img.Data()[i] = uint16_t(i);
    img.FlipX();
    EXPECT_EQ(img.Data()[0], 6);  // pixel (2, 0) red now first
    EXPECT_EQ(img.Data()[8], 2);  // pixel (0, 0) blue now last of the row
    img.FlipY();
    EXPECT_EQ(img.Data()[0], 15);  // pixel (2, 1) of the original
}

TEST(SePaBuffers, ImageContainerSlotsFallbackAndClear) {
    CSePa_ImageContainer c;
    // Uninitialized, or an index of 4 and more: an emptied fallback.
    EXPECT_FALSE(c.GetImage(0).IsValid());
    {
        kftest::StdoutCapture out;
        c.Clear();
        EXPECT_FALSE(out.Text().contains(QStringLiteral("CommitDestroy")));
    }
    c.Initialize(QSize(40, 30));
    EXPECT_TRUE(c.GetImage(3).IsValid());
    EXPECT_FALSE(c.GetImage(4).IsValid());
    EXPECT_EQ(c.GetImage(4).Size(), QSize(0, 0));

    Helper::CRGB48Buffer& first = c.GetImage(0);
    first.Data()[0] = 111;
    c.FlipX(0, c.Temporary());
    // Pixel 0 of a row of 40 lands in column 39, whose red value is element 39 * 3 = 117. Reading
    // it through the reference taken before the flip shows that the result ends up in the slot
    // itself and not just in the temporary buffer.
    EXPECT_EQ(first.Data()[39 * 3], 111);
    EXPECT_TRUE(first.HasContent());

    kftest::StdoutCapture out;
    c.Clear();
    const QString text = out.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("CSePa_BufferContainer< T_BUFFER >::CommitDestroy() -> 4 Buffer destroyed (")))
        << text.toStdString();
    EXPECT_EQ(c.DestroyedCount(), 4u);
    // 4 buffers of 40 * 30 pixels with 3 channels of 2 bytes make 28800 bytes.
    EXPECT_EQ(c.DestroyedBytes(), 4u * 2u * 40u * 30u * 3u);
    EXPECT_FALSE(c.IsInitialized());
    EXPECT_FALSE(c.GetImage(0).IsValid());
    // The reference may still be used because the slot object outlives Clear(); what is gone is
    // its content.
    EXPECT_FALSE(first.HasContent());
}

TEST(SePaThumbnails, StatesRenderOnlyWhenTheyChange) {
    kftest::FakeFrameHost frame;
    CSePa_Thumbnail t(true);
    t.setIconSize(QSize(48, 48));
    t.SetEmpty();
    EXPECT_EQ(t.WantedState(), CSePa_Thumbnail::eCHECKER);
    EXPECT_FALSE(t.icon().isNull());

    CRGB48Buffer img;
    img.Create(QSize(64, 32));
    const Helper::SImageBufferRef view(img.Data(), img.Size());
    t.SetImage(view);
    EXPECT_EQ(t.ShownState(), CSePa_Thumbnail::eIMAGE);
    // Render counts are compared with a stored count from here on, so the test does not depend on
    // how many icons the earlier states needed.
    const int afterImage = t.RenderCount();
    t.SetImage(view);
    EXPECT_EQ(t.RenderCount(), afterImage);

    t.SetTexture(SP_TEXTURE_FIRST_SLOT, false);
    const int afterTexture = t.RenderCount();
    EXPECT_EQ(afterTexture, afterImage + 1);
    t.SetTexture(SP_TEXTURE_FIRST_SLOT, false);  // the same texture again: no new icon
    EXPECT_EQ(t.RenderCount(), afterTexture);
    // The texture id is unchanged; a different second argument alone is enough for a new icon.
    t.SetTexture(SP_TEXTURE_FIRST_SLOT, true);
    EXPECT_EQ(t.RenderCount(), afterTexture + 1);
    // The id -1 stands for no texture. This thumbnail was built with true and falls back to the
    // checker state, while the one built with false below ends up empty with a null icon.
    t.SetTexture(-1, true);
    EXPECT_EQ(t.TextureId(), -1);
    EXPECT_EQ(t.WantedState(), CSePa_Thumbnail::eCHECKER);

    CSePa_Thumbnail plain(false);
    plain.setIconSize(QSize(48, 48));
    plain.SetImage(Helper::SImageBufferRef());
    EXPECT_EQ(plain.WantedState(), CSePa_Thumbnail::eEMPTY);
    EXPECT_TRUE(plain.icon().isNull());
}

TEST(SePaThumbnails, SelectorOffersTheSixtyFourTextures) {
    kftest::FakeFrameHost frame;
    // There are six thumbnails more than textures, so that indices 64 to 69 can be checked to come
    // out disabled and without a texture id.
    CSePa_Selector selector(70, 10, 56);
    selector.Fill(805);
    for (int i = 0; i < 70; ++i) {
        CSePa_Thumbnail* t = selector.Thumbnail(i);
        if (i < 64) {
            EXPECT_EQ(t->TextureId(), 800 + i);
            EXPECT_EQ(t->IsSelected(), i == 5) << i;
            EXPECT_TRUE(t->isEnabled()) << i;
            EXPECT_FALSE(t->icon().isNull()) << i;
        } else {
            EXPECT_EQ(t->TextureId(), -1);
            EXPECT_FALSE(t->isEnabled()) << i;
        }
    }
    QSignalSpy chosen(&selector, &CSePa_Selector::SigTextureSelected);
    QSignalSpy closed(&selector, &CSePa_Selector::SigClose);
    selector.OnThumbnailSelected(7);
    // Index 70 is one past the last thumbnail: no texture is reported, but the selector still asks
    // to be closed, hence two close signals against one choice.
    selector.OnThumbnailSelected(70);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 807);
    EXPECT_EQ(closed.count(), 2);
    selector.show();
    QApplication::processEvents();
    kftest::Screenshot(&selector, QStringLiteral("sepa_texture_selector"));
}

}  // namespace
