// The look-up of a file's Make and Model in the camera table.
#include <gtest/gtest.h>

#include "model/camera_table.h"

namespace camera_table_test {

TEST(CameraTable, RecognisesMakersAndModelsAsFilesSpellThem) {
    struct Case {
        const char* make;
        const char* model;
        const char* maker;
        const char* modelOut;
        const char* entry;  // nullptr: not in the table
    } cases[] = {
        {"Canon", "Canon EOS 5D Mark III", "Canon", "EOS 5D Mark III", "Canon EOS 5D Mark III"},
        {"NIKON CORPORATION", "NIKON D750", "Nikon", "D750", "Nikon D750"},
        {"FUJIFILM", "X-T1", "FujiFilm", "X-T1", "FujiFilm X-T1"},
        {"OLYMPUS IMAGING CORP.", "E-M5", "Olympus", "E-M5", "Olympus E-M5"},
        {"Phase One A/S", "IQ180", "PhaseOne", "IQ180", "PhaseOne IQ180"},
        {"EASTMAN KODAK COMPANY", "KODAK DCS Pro 14N", "Kodak", "DCS Pro 14N", "Kodak DCS Pro 14n"},
        // Two makers named; the one whose table holds the model wins.
        {"KONICA MINOLTA", "DiMAGE A200", "Minolta", "DiMAGE A200", "Minolta DiMAGE A200"},
        // One of the names an entry gives between " / ".
        {"Canon", "Canon EOS 550D", "Canon", "EOS 550D", "Canon EOS 550D / Digital Rebel T2i / Kiss Digital X4"},
        {"SONY", "DSLR-A900", "Sony", "DSLR-A900", "Sony DSLR-A900"},
        // A maker of the table with a model it does not hold.
        {"Canon", "Canon EOS R5", "Canon", "EOS R5", nullptr},
        // A maker outside the table keeps its name without the company suffix.
        {"ACME OPTICAL", "ACME Z1", "Acme", "Z1", nullptr},
        {"", "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.make) + " / " + c.model);
        const kfcamera::SCamera cam = kfcamera::Recognise(QString::fromUtf8(c.make), QString::fromUtf8(c.model));
        EXPECT_EQ(cam.maker, QString::fromUtf8(c.maker));
        EXPECT_EQ(cam.model, QString::fromUtf8(c.modelOut));
        EXPECT_EQ(cam.known(), c.entry != nullptr);
        if (c.entry) {
            ASSERT_GE(cam.entry, 0);
            EXPECT_STREQ(kfcamera::kRawCameras[cam.entry], c.entry);
        }
    }
}

}  // namespace camera_table_test
