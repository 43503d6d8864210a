// Images of the model: the common full-size and preview 16-bit RGB buffers
// (IExposure), one loaded exposure with its maps and metadata (CExposure) and
// its batch-loading variant (CExposureBatch).
#pragma once

#include <FreeImage.h>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/metadata.h"

class IExposure {
public:
    IExposure() = default;
    virtual ~IExposure() = default;
    IExposure(const IExposure&) = delete;
    IExposure& operator=(const IExposure&) = delete;

    // Full-size and preview images, interleaved 16-bit RGB, rows top-down.
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint16_t> m_vImage;
    int m_iPreviewWidth = 0;
    int m_iPreviewHeight = 0;
    std::vector<uint16_t> m_vPreviewImage;

    uint16_t* GetImage() { return m_vImage.empty() ? nullptr : m_vImage.data(); }
    uint16_t* GetPreviewImage() { return m_vPreviewImage.empty() ? nullptr : m_vPreviewImage.data(); }
    // The buffer of the program's preview mode with its size.
    const uint16_t* GetCurrentImage(int* w, int* h) const;

    // Picture of the image of the current preview mode fitted into the box
    // (-1, -1: natural size), from the preview buffer when the fitted size is
    // under 500 in either direction. measureBorder: 1 stores the border
    // colour of the rendered view program-wide, 0 resets it to 46, 46, 46,
    // -1 measures at natural size only.
    QPixmap GetPixmap(int width, int height, int measureBorder = -1);
    // Histogram picture; both sizes negative: the image's own size; a size
    // under 500 is computed from the preview.
    QPixmap GetHistogramPixmap(int width, int height, bool lum, bool r, bool g, bool b, bool cumulative);

    // In preview mode frees the full-size image and keeps the preview.
    virtual void ReleaseFullBuffer();

    // Preview size of a full size: the image fitted to the preview megapixel
    // budget (the core's scaling factor is left as it was).
    static void CalcPreviewSize(int w, int h, int* pw, int* ph);
};

class CExposure : public IExposure {
public:
    CExposure();
    ~CExposure() override;

    // Maps, one value per pixel, at full and preview size. The full-size
    // pair may be empty: a photo alone in its series merges with nothing,
    // so they are made only for a reader (CExposureSeries::
    // EnsureFullWeightMaps) or a writer (EnsureFullMaps) of them.
    std::vector<uint16_t> m_vWeightMap;          // 1..65535
    std::vector<uint16_t> m_vPreviewWeightMap;
    std::vector<int16_t> m_vWeightCorrection;    // 0 = no correction
    std::vector<int16_t> m_vPreviewWeightCorrection;

    bool m_bActive = true;
    bool m_bMaster = false;
    bool m_bSynthetic = false;
    bool m_bNoPixelFile = false;
    float m_fGlobalWeight = 0.5f;
    float m_fExposureValue = 0.5f;
    float m_fAverageLuminance = 0.0f;
    int m_iResolutionDpi = 300;
    int m_iIso = -1;
    QString m_sCameraMake;
    QString m_sCameraModel;
    qint64 m_iCaptureTime = -1;  // seconds since 1980-01-01, -1 invalid
    QString m_sFileName;
    QString m_sFilePath;
    QString m_sGPSLatitude;
    QString m_sGPSLongitude;
    // Everything read from the file's metadata (camera, lens, ISO, exposure
    // time, aperture, orientation as stored, capture time); the members
    // above are filled from it.
    SImageMetadata m_Metadata;
    // The file's metadata block and colour profile as the load's decoder
    // read them (model/metadata.h): what a save carries and the EXIF dock
    // shows, whatever happens to the file afterwards. Null: none was read
    // (no file, or a photo of a project written before it was kept).
    kfmeta::PhotoMetadata m_FileMetadata;
    // The colour space of the options dialog's list (model/import_conversion.h)
    // the picture's values are in: a camera RAW file's development and any
    // picture the import converted say which; -1 is the colour of its file
    // (the file's colour profile, sRGB without one). What is written of the
    // picture carries that space's profile instead of the file's.
    int m_iColorSpace = -1;

    QString GetFileName() const { return m_sFileName; }
    QString GetFilePath() const { return m_sFilePath; }
    QString GetCameraModel() const { return m_sCameraModel; }
    QString GetCameraMake() const { return m_sCameraMake; }
    QString GetGPSLatitude() const { return m_sGPSLatitude; }
    QString GetGPSLongitude() const { return m_sGPSLongitude; }
    // Metadata tables, built from m_FileMetadata on the first call.
    const SExifRecord& GetExif();

    // Sets path and file name for a file no load of this program decoded:
    // its type and metadata are read in one decoder session of their own.
    void SetFile(const QString& path);
    // The same for a file a load decoded: its type and the metadata its
    // decoder session read (the file is not read again).
    void SetFile(const QString& path, FREE_IMAGE_FORMAT type, kfmeta::PhotoMetadata metadata);
    // Camera, lens, ISO, exposure, resolution, GPS and capture time from
    // m_FileMetadata (the defaults without it).
    void ReadMetadata();

    // Converts the bitmap into the full image, builds the preview, measures
    // the average luminance and allocates the maps. False (exposure
    // unchanged) for an unsupported bitmap or when memory runs out. With
    // endOnStop, for a load the user may stop, a stop requested before the
    // picture is converted ends it early with false as well.
    bool SetFromBitmap(FIBITMAP* bmp, bool endOnStop = false);
    // Allocates the full image, preview and preview maps for w x h (zeroed
    // image, neutral maps; without withImage the full image is left to the
    // caller); the full-size maps stay empty. False when memory runs out.
    bool Allocate(int w, int h, bool withImage = true);
    // Gives the full-size maps that are missing their neutral values (weight
    // 32768, no correction). False when memory runs out.
    bool EnsureFullMaps();
    // The full-size correction map alone (zeros when it was missing).
    bool EnsureFullCorrection();
    // Rebuilds the preview image and preview correction map from the full size.
    void UpdatePreview();
    // Gives back every picture and map, full size and preview; sizes, file,
    // metadata and average luminance stay. A list that shows only pixmaps of
    // the exposure keeps it so, and loads the pictures again from the file
    // when it has to compute with them.
    void ReleasePictures();
    // The preview picture is there (it goes only with ReleasePictures).
    bool HoldsPictures() const { return !m_vPreviewImage.empty(); }
    void UpdateAverageLuminance();

    // Conversion of a loaded image by the preparation dialog's settings.
    void Convert();

    // Re-exposes preview and full image in place from the current exposure
    // value to ev; stores ev and the new average luminance.
    void ReExpose(float ev);
    // Makes this a synthetic re-exposure of the master (0.5 for a negative ev).
    bool SetSynthetic(CExposure* master, float ev);

    // Geometry of image, preview and maps.
    void Crop(int x0, int y0, int x1, int y1, bool rebuildPreview);
    void RotateLeft();
    void RotateRight();
    void Mirror();
    void Flip();

    // Grey picture of the weight map plus its corrections.
    QPixmap GetWeightMapPixmap(int width, int height, int measureBorder = -1);

    FREE_IMAGE_FORMAT m_eFileType = FIF_UNKNOWN;

private:
    void Rotate(bool right);
    SExifRecord m_Exif;
};

class CExposureBatch : public CExposure {
public:
    CExposureBatch() = default;
    ~CExposureBatch() override = default;
    // Takes the path, the type and the metadata the file's decoder session
    // read.
    virtual bool Load(const QString& path, FREE_IMAGE_FORMAT type, kfmeta::PhotoMetadata metadata);
    // Converts the bitmap into the buffers.
    virtual bool SetImage(FIBITMAP* bitmap);
};

namespace kfexposure {
// Brightens or darkens an image in place from exposure value `from` to `to`
// with the re-exposure operator. Returns its status.
int ReExposeBuffer(uint16_t* rgb, int w, int h, float from, float to);
}  // namespace kfexposure
