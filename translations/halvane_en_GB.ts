<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
    <context>
        <name>Benchmark</name>
        <message>
            <source>%1 logische Kerne</source>
            <translation>%1 logical cores</translation>
        </message>
        <message>
            <source>dd.MM.yyyy</source>
            <comment>date format</comment>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>Brillanz</source>
            <translation>Brilliance</translation>
        </message>
        <message>
            <source>Dunst reduzieren</source>
            <translation>Haze reduction</translation>
        </message>
        <message>
            <source>Optimieren &amp; Schärfe</source>
            <translation>Optimise and sharpen</translation>
        </message>
        <message>
            <source>Porträtschärfe</source>
            <translation>Portrait sharpness</translation>
        </message>
        <message>
            <source>Verwacklung/Unschärfe</source>
            <translation>Camera shake / blur</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Ihr Ergebnis</source>
            <translation>Your result</translation>
        </message>
        <message>
            <source>Marks</source>
            <translation>Marks</translation>
        </message>
    </context>
    <context>
        <name>CCompareDockWidget</name>
        <message>
            <source>Compare Window</source>
            <translation>Compare window</translation>
        </message>
        <message>
            <source>tooltip Compare Window Vertikal</source>
            <translation>Vertical split: the original on the left, the result on the right</translation>
        </message>
        <message>
            <source>tooltip Compare Window Horizontal</source>
            <translation>Horizontal split: the original above, the result below</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal1</source>
            <translation>Diagonal split from the top right to the bottom left</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal2</source>
            <translation>Diagonal split from the top left to the bottom right</translation>
        </message>
        <message>
            <source>tooltip Compare Window Buffer Flip</source>
            <translation>Swap the two sides of the split</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Toggle</source>
            <translation>Mark the pixels whose brightness lies between the two thresholds</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Mode</source>
            <translation>Choose how the marked pixels are shown</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Thresholds</source>
            <translation>Drag the two thresholds of the marked brightness range; double-click a threshold to reset it</translation>
        </message>
    </context>
    <context>
        <name>CCropWindow</name>
        <message>
            <source>Crop Window Title</source>
            <translation>Crop and caption</translation>
        </message>
        <message>
            <source>Crop Window Exposure Series Title</source>
            <translation>Crop the exposure series</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset Aspect Ratio</source>
            <translation>Put the frame back to the largest frame of the chosen aspect ratio.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio</source>
            <translation>Aspect ratio of the crop frame: free, the image's own, your own values or a photo, film, paper or screen format.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value A</source>
            <translation>Width part of your own aspect ratio (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value B</source>
            <translation>Height part of your own aspect ratio (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines None</source>
            <translation>No composition guides.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
            <translation>Golden section: guide lines at 38.2 % and 61.8 % of the frame.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines Drittel</source>
            <translation>Rule of thirds: guide lines at a third and two thirds of the frame.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral</source>
            <translation>Golden spiral with its golden rectangles.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Center Marking</source>
            <translation>Mark the centre of the frame.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
            <translation>Mirror the golden spiral left to right.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
            <translation>Mirror the golden spiral top to bottom.</translation>
        </message>
        <message>
            <source>Texteingabe</source>
            <translation>Caption</translation>
        </message>
        <message>
            <source>tooltip Crop Window SubTitle</source>
            <translation>Text printed into the saved image.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Background</source>
            <translation>Darken a box behind the caption.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Small</source>
            <translation>Small caption.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Normal</source>
            <translation>Medium caption.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Large</source>
            <translation>Large caption.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Bottom</source>
            <translation>Caption at the bottom edge.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Top</source>
            <translation>Caption at the top edge.</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset</source>
            <translation>Reset every setting of this window.</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>tooltip Crop Window Speichern</source>
            <translation>Save the image with this crop and caption.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Übernehmen</source>
            <translation>Crop the images of the exposure series to this frame.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>tooltip Crop Window Abbrechen</source>
            <translation>Close the window without saving.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Abbrechen</source>
            <translation>Close the window without cropping.</translation>
        </message>
        <message>
            <source>(hoch)</source>
            <translation>(portrait)</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free</source>
            <translation>Free</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB_Fixed</source>
            <translation>Image aspect ratio</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB</source>
            <translation>Own aspect ratio</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Foto</source>
            <translation>Photo</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
            <translation>Medium format 6 x 4.5</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
            <translation>Medium format 6 x 6</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
            <translation>Medium format 6 x 7</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Gross</source>
            <translation>Medium format 6 x 9</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Pocket_Film</source>
            <translation>Pocket film</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Instamatic_Filme</source>
            <translation>Instamatic film</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
            <translation>35 mm half frame</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Minox_Filme</source>
            <translation>Minox film</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Portraet</source>
            <translation>Ratio</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Din_A4</source>
            <translation>DIN A4</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Din_B4</source>
            <translation>DIN B4</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Din_C4</source>
            <translation>DIN C4</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Din_D4</source>
            <translation>DIN D4</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Goldener_Schnitt</source>
            <translation>Golden section</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte</source>
            <translation>Postcard</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_Gross</source>
            <translation>Large postcard</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US</source>
            <translation>US postcard</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
            <translation>Large US postcard</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Monitor</source>
            <translation>Screen</translation>
        </message>
    </context>
    <context>
        <name>CExposureSeries</name>
        <message>
            <source>Drei (-2, 0 EV, +2)</source>
            <translation>Three (-2, 0 EV, +2)</translation>
        </message>
        <message>
            <source>Fünf (-2 .. 0 EV .. +2)</source>
            <translation>Five (-2 .. 0 EV .. +2)</translation>
        </message>
        <message>
            <source>Neun (-4 .. 0 EV .. +4)</source>
            <translation>Nine (-4 .. 0 EV .. +4)</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Create exposure series</translation>
        </message>
        <message>
            <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
            <translation>How many exposures should the series hold?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Nur ein Bild kann geladen werden.</source>
            <translation>Only one image can be loaded.</translation>
        </message>
        <message>
            <source>Bild ist kleiner als 500 × 500 Pixel.</source>
            <translation>The image is smaller than 500 × 500 pixels.</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>There is not enough memory available.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Ghost removal</translation>
        </message>
        <message>
            <source>Ermittle Geisterbilder</source>
            <translation>Finding ghosts</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparing the image</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>RAW development</translation>
        </message>
        <message>
            <source>Speichere Projektdatei.</source>
            <translation>Saving the project file.</translation>
        </message>
        <message>
            <source>Projektdatei konnte nicht gespeichert werden.</source>
            <translation>The project file could not be saved.</translation>
        </message>
        <message>
            <source>Projekt gespeichert</source>
            <translation>Project saved</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Anzahl der Belichtungen.</source>
            <translation>The project file is invalid: number of exposures.</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Bildgröße.</source>
            <translation>The project file is invalid: image size.</translation>
        </message>
        <message>
            <source>Projektdaten sind unvollständig: </source>
            <translation>The project data are incomplete: </translation>
        </message>
        <message>
            <source>Projektdaten passen nicht zum gespeicherten Bild: </source>
            <translation>The project data do not match the saved picture: </translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: </source>
            <translation>The project file is invalid: </translation>
        </message>
        <message>
            <source>wurde erfolgreich ausgerichtet</source>
            <translation>was aligned successfully</translation>
        </message>
        <message>
            <source>erreichte keine Verbesserung</source>
            <translation>gained no improvement</translation>
        </message>
        <message>
            <source>benötigt keine Ausrichtung</source>
            <translation>needs no alignment</translation>
        </message>
        <message>
            <source>enthält zu wenig Information</source>
            <translation>holds too little information</translation>
        </message>
        <message>
            <source>enthält einen Leerzeiger</source>
            <translation>holds a null pointer</translation>
        </message>
        <message>
            <source>nicht genug freier Speicher verfügbar</source>
            <translation>not enough free memory available</translation>
        </message>
        <message>
            <source>Glätte Geisterbildbereiche</source>
            <translation>Smoothing the ghost areas</translation>
        </message>
        <message>
            <source>Erzeuge Luminanz-Karte</source>
            <translation>Creating the luminance map</translation>
        </message>
        <message>
            <source>Ladevorgang</source>
            <translation>Loading</translation>
        </message>
        <message>
            <source>Bilder laden</source>
            <translation>Loading images</translation>
        </message>
        <message>
            <source>Bildsequenz stapeln</source>
            <translation>Stack image sequence</translation>
        </message>
        <message>
            <source>Welche Art von Bildern wollen Sie stapeln?</source>
            <translation>Which kind of images do you want to stack?</translation>
        </message>
        <message>
            <source>Darkframes</source>
            <translation>Dark frames</translation>
        </message>
        <message>
            <source>Flatframes</source>
            <translation>Flat frames</translation>
        </message>
        <message>
            <source>Lightframes</source>
            <translation>Light frames</translation>
        </message>
    </context>
    <context>
        <name>CGeometryPainter</name>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>Rundung</source>
            <translation>Roundness</translation>
        </message>
        <message>
            <source>Raute</source>
            <translation>Diamond</translation>
        </message>
        <message>
            <source>Rechteck</source>
            <translation>Rectangle</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Soft</translation>
        </message>
        <message>
            <source>Scharf</source>
            <translation>Sharp</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Strength</translation>
        </message>
        <message>
            <source>Gering</source>
            <translation>Low</translation>
        </message>
        <message>
            <source>Hoch</source>
            <translation>High</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Finish</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Delete all shapes</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
            <translation>Do you really want to delete all shapes?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Exponent</source>
            <translation>Shape of the selected mask, from diamond through ellipse to rectangle.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Sharpness</source>
            <translation>Edge of the selected mask: soft fades out gently, sharp gives a flat top and a steep edge.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Intensity</source>
            <translation>How strongly the selected mask adds or removes the effect.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Reset</source>
            <translation>Delete all masks of this effect.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Beenden</source>
            <translation>Close the window; every change is already applied.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Positive</source>
            <translation>Add a mask where the effect is applied.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Negative</source>
            <translation>Add a mask where the effect is removed.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert Selected</source>
            <translation>Turn the selected mask from adding into removing or back.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Duplicate Selected</source>
            <translation>Copy the selected mask to the middle of the image.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Delete Selected</source>
            <translation>Delete the selected mask.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert All</source>
            <translation>Invert every mask.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries None</source>
            <translation>Show the image without the mask.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries Single</source>
            <translation>Show the mask of the selected or hovered shape.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries All</source>
            <translation>Show the mask of all shapes.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Next Geometry</source>
            <translation>Select the next mask.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Previous Geometry</source>
            <translation>Select the previous mask.</translation>
        </message>
        <message>
            <source>Geometry Painter</source>
            <translation>Mask shapes</translation>
        </message>
    </context>
    <context>
        <name>CRawModule</name>
        <message>
            <source>Raw Adjust Window</source>
            <translation>RAW Adjustment</translation>
        </message>
        <message>
            <source>Unbearbeitet</source>
            <translation>Unedited</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Defaults</source>
            <translation>Reset every value to its default</translation>
        </message>
        <message>
            <source>Anwenden</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Anwenden</source>
            <translation>Develop every exposure of the series with these values</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Schließen</source>
            <translation>Close the window without developing</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Reset settings</translation>
        </message>
        <message>
            <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
            <translation>Reset all settings to their default values?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleCheckBoxDescContainer</name>
        <message>
            <source>Automatisch einpassen</source>
            <translation>Fit automatically</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window DistortionAutofit</source>
            <translation>Fit the corrected picture into the frame automatically</translation>
        </message>
        <message>
            <source>360-Grad Panorama-Modus</source>
            <translation>360-degree panorama mode</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window PanoramaMode</source>
            <translation>Treat the picture as a 360-degree panorama whose left and right edges meet</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleControls</name>
        <message>
            <source>tooltip Raw Adjust Window Grid</source>
            <translation>Show a grid over the preview to judge lines</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Size</source>
            <translation>Spacing of the grid lines</translation>
        </message>
        <message>
            <source>Sichtbarkeit</source>
            <translation>Visibility</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Visibility</source>
            <translation>Opacity of the grid lines</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
            <translation>Pick a neutral grey in the preview to set the white balance</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
            <translation>Reset the white balance colour</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Group Defaults</source>
            <translation>Reset the values of this group to their defaults</translation>
        </message>
        <message>
            <source>Bereich zurücksetzen</source>
            <translation>Reset group</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
            <translation>Reset the settings of this group to their default values?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleExposure</name>
        <message>
            <source>Masterbild</source>
            <translation>Master image</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleOptions</name>
        <message>
            <source>tooltip Raw Adjust Window Preview Mode</source>
            <translation>Preview mode: develop the reduced preview picture (fast); off: develop the full image</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Smooth Transform</source>
            <translation>Smooth display of the scaled picture</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Zoom</source>
            <translation>Zoom from the fitted picture up to ten screen pixels per image pixel</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleProfileControls</name>
        <message>
            <source>Unbekannte Kamera</source>
            <translation>Unknown camera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Profile</source>
            <translation>Reset the values to those stored in the profile</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window List Of Profiles</source>
            <translation>Camera profiles: stored values per camera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Save Profile</source>
            <translation>Save the current values into the profile</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Set Auto Profile</source>
            <translation>Select the profile of the camera that took this image</translation>
        </message>
        <message>
            <source>Profile (%1):</source>
            <translation>Profiles (%1):</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Reset settings</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
            <translation>Reset the settings to the stored values?</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Save settings</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen gespeichert werden?</source>
            <translation>Save the settings?</translation>
        </message>
        <message>
            <source>Profil speichern</source>
            <translation>Save profile</translation>
        </message>
        <message>
            <source>Soll das Profil gespeichert werden?</source>
            <translation>Save the profile?</translation>
        </message>
        <message>
            <source>Das Profil konnte nicht gespeichert werden:
%1</source>
            <translation>The profile could not be saved:
%1</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSelector</name>
        <message>
            <source>tooltip Raw Adjust Window Category Selector All</source>
            <translation>Show all groups</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Category Selector %1</source>
            <translation>Show only the group %1</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSliderDescContainer</name>
        <message>
            <source>Temperatur</source>
            <translation>Temperature</translation>
        </message>
        <message>
            <source>kalt</source>
            <translation>cold</translation>
        </message>
        <message>
            <source>warm</source>
            <translation>warm</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
            <translation>Colour temperature of the light in Kelvin</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch </source>
            <translation>high </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
            <translation>Quality of the noise reduction; higher takes longer</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Denoise</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
            <translation>Strength of the noise reduction</translation>
        </message>
        <message>
            <source>Farbwolken</source>
            <translation>Colour clouds</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
            <translation>Removes coloured noise clouds</translation>
        </message>
        <message>
            <source>Banding</source>
            <translation>Banding</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
            <translation>Removes stripes of the sensor readout</translation>
        </message>
        <message>
            <source>Glätten</source>
            <translation>Smooth</translation>
        </message>
        <message>
            <source>rau</source>
            <translation>rough</translation>
        </message>
        <message>
            <source>glatt</source>
            <translation>smooth</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
            <translation>Smooths even areas</translation>
        </message>
        <message>
            <source>Hotpixel</source>
            <translation>Hot pixels</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>sharp</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>soft</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
            <translation>Removes single bright defective pixels</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Sharpen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
            <translation>Sharpens fine edges</translation>
        </message>
        <message>
            <source>Cyan/Rot</source>
            <translation>Cyan/Red</translation>
        </message>
        <message>
            <source>Cyan</source>
            <translation>Cyan</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Red</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
            <translation>Shifts all colours between cyan and red</translation>
        </message>
        <message>
            <source>Magenta/Grün</source>
            <translation>Magenta/Green</translation>
        </message>
        <message>
            <source>Magenta</source>
            <translation>Magenta</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Green</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
            <translation>Shifts all colours between magenta and green</translation>
        </message>
        <message>
            <source>Gelb/Blau</source>
            <translation>Yellow/Blue</translation>
        </message>
        <message>
            <source>Gelb</source>
            <translation>Yellow</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Blue</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
            <translation>Shifts all colours between yellow and blue</translation>
        </message>
        <message>
            <source>Weiß</source>
            <translation>White</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dark</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>bright</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
            <translation>Brightness of the highlights</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß CyanRot</source>
            <translation>Shifts the highlights between cyan and red</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
            <translation>Shifts the highlights between magenta and green</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
            <translation>Shifts the highlights between yellow and blue</translation>
        </message>
        <message>
            <source>Schwarz</source>
            <translation>Black</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
            <translation>Brightness of the shadows</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
            <translation>Shifts the shadows between cyan and red</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
            <translation>Shifts the shadows between magenta and green</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
            <translation>Shifts the shadows between yellow and blue</translation>
        </message>
        <message>
            <source>Brillianz</source>
            <translation>Brilliance</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>brilliant</source>
            <translation>brilliant</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
            <translation>Adds brilliance to dull pictures</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
            <translation>Overall brightness</translation>
        </message>
        <message>
            <source>Dynamische Helligkeit</source>
            <translation>Dynamic brightness</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
            <translation>Brightens or darkens the mid tones and keeps black and white</translation>
        </message>
        <message>
            <source>Kontrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
            <translation>Overall contrast</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>Shadows</translation>
        </message>
        <message>
            <source>dunkler</source>
            <translation>darker</translation>
        </message>
        <message>
            <source>heller</source>
            <translation>brighter</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schatten</source>
            <translation>Brightness of the dark areas</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>Highlights</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Lichter</source>
            <translation>Brightness of the bright areas</translation>
        </message>
        <message>
            <source>Schwarzpunkt</source>
            <translation>Black point</translation>
        </message>
        <message>
            <source>schwarz</source>
            <translation>black</translation>
        </message>
        <message>
            <source>grau</source>
            <translation>grey</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
            <translation>Tone that becomes pure black</translation>
        </message>
        <message>
            <source>Weißpunkt</source>
            <translation>White point</translation>
        </message>
        <message>
            <source>weiß</source>
            <translation>white</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
            <translation>Tone that becomes pure white</translation>
        </message>
        <message>
            <source>Klarheit</source>
            <translation>Clarity</translation>
        </message>
        <message>
            <source>klar</source>
            <translation>clear</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit</source>
            <translation>Local contrast of larger structures</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
            <translation>Clarity in the shadows</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>Mid tones</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
            <translation>Clarity in the mid tones</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
            <translation>Clarity in the highlights</translation>
        </message>
        <message>
            <source>Mikrodetails</source>
            <translation>Micro details</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
            <translation>Contrast of the finest details</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
            <translation>Micro details in the shadows</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
            <translation>Micro details in the mid tones</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
            <translation>Micro details in the highlights</translation>
        </message>
        <message>
            <source>Beugung Grün</source>
            <translation>Shift green</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
            <translation>Shifts the green channel against the others to correct colour fringes</translation>
        </message>
        <message>
            <source>Beugung Blau</source>
            <translation>Shift blue</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
            <translation>Shifts the blue channel against the others to correct colour fringes</translation>
        </message>
        <message>
            <source>Beugung Rot</source>
            <translation>Shift red</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
            <translation>Shifts the red channel against the others to correct colour fringes</translation>
        </message>
        <message>
            <source>Aberrationsk.</source>
            <translation>Aberration corr.</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
            <translation>Removes colour fringes along edges</translation>
        </message>
        <message>
            <source>Farbdynamik</source>
            <translation>Vibrance</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
            <translation>Strengthens weak colours more than strong ones</translation>
        </message>
        <message>
            <source>Leuchtkraft</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
            <translation>Saturation of all colours</translation>
        </message>
        <message>
            <source>farblos</source>
            <translation>colourless</translation>
        </message>
        <message>
            <source>farbig</source>
            <translation>colourful</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Schatten</source>
            <translation>Saturation in the shadows</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Lichter</source>
            <translation>Saturation in the highlights</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Rot</source>
            <translation>Strength of the reds</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Orange</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Orange</source>
            <translation>Strength of the oranges</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Gelb</source>
            <translation>Strength of the yellows</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Grün</source>
            <translation>Strength of the greens</translation>
        </message>
        <message>
            <source>Himmelblau</source>
            <translation>Sky blue</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Himmelblau</source>
            <translation>Strength of the sky blues</translation>
        </message>
        <message>
            <source>Königsblau</source>
            <translation>Royal blue</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Königsblau</source>
            <translation>Strength of the royal blues</translation>
        </message>
        <message>
            <source>Violett</source>
            <translation>Violet</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Violett</source>
            <translation>Strength of the violets</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Magenta</source>
            <translation>Strength of the magentas</translation>
        </message>
        <message>
            <source>Randlicht</source>
            <translation>Vignetting</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
            <translation>Darkens or brightens the corners</translation>
        </message>
        <message>
            <source>Linsenkorrektur</source>
            <translation>Lens correction</translation>
        </message>
        <message>
            <source>Tonne</source>
            <translation>barrel</translation>
        </message>
        <message>
            <source>Kissen</source>
            <translation>pincushion</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
            <translation>Corrects barrel or pincushion distortion of the lens</translation>
        </message>
        <message>
            <source>Drehung</source>
            <translation>Rotation</translation>
        </message>
        <message>
            <source>links</source>
            <translation>left</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>right</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
            <translation>Rotates the picture</translation>
        </message>
        <message>
            <source>Vertikal</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>vorn</source>
            <translation>front</translation>
        </message>
        <message>
            <source>hinten</source>
            <translation>back</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
            <translation>Tilts the picture forwards or backwards</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
            <translation>Turns the picture to the left or right</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>smaller</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>larger</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
            <translation>Enlarges or reduces the picture</translation>
        </message>
        <message>
            <source>Trapez L-R</source>
            <translation>Keystone L-R</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
            <translation>Keystone correction between left and right</translation>
        </message>
        <message>
            <source>Trapez O-U</source>
            <translation>Keystone T-B</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>top</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>bottom</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
            <translation>Keystone correction between top and bottom</translation>
        </message>
        <message>
            <source>Strecken L-R</source>
            <translation>Stretch L-R</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
            <translation>Stretches the picture to the left or right</translation>
        </message>
        <message>
            <source>Strecken O-U</source>
            <translation>Stretch T-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
            <translation>Stretches the picture upwards or downwards</translation>
        </message>
        <message>
            <source>Aspekt</source>
            <translation>Aspect</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>narrow</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>wide</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
            <translation>Changes the aspect ratio</translation>
        </message>
        <message>
            <source>Verschiebung L-R</source>
            <translation>Shift L-R</translation>
        </message>
        <message>
            <source>rechts </source>
            <translation>right </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
            <translation>Shifts the picture to the left or right</translation>
        </message>
        <message>
            <source>Verschiebung O-U</source>
            <translation>Shift T-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
            <translation>Shifts the picture upwards or downwards</translation>
        </message>
        <message>
            <source>Dunst &amp; Nebel</source>
            <translation>Haze &amp; fog</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX DunstNebel</source>
            <translation>Removes haze and fog</translation>
        </message>
        <message>
            <source>Spitzlichter retten</source>
            <translation>Rescue highlights</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
            <translation>Recovers blown highlights</translation>
        </message>
        <message>
            <source>Sepia</source>
            <translation>Sepia</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Sepia</source>
            <translation>Tones the picture in sepia</translation>
        </message>
        <message>
            <source>Filmkorn</source>
            <translation>Film grain</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Filmkorn</source>
            <translation>Adds film grain</translation>
        </message>
        <message>
            <source>Verlauf oben</source>
            <translation>Gradient top</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
            <translation>Graduated filter from the top</translation>
        </message>
        <message>
            <source>Verlauf unten</source>
            <translation>Gradient bottom</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
            <translation>Graduated filter from the bottom</translation>
        </message>
        <message>
            <source>Verlauf links</source>
            <translation>Gradient left</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Links</source>
            <translation>Graduated filter from the left</translation>
        </message>
        <message>
            <source>Verlauf rechts</source>
            <translation>Gradient right</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
            <translation>Graduated filter from the right</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSpinBoxDescContainer</name>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
            <translation>Level of the red, green and blue channel</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleValueContainer</name>
        <message>
            <source>Weißabgleich</source>
            <translation>White balance</translation>
        </message>
        <message>
            <source>Entrauschen / Schärfen</source>
            <translation>Denoise / Sharpen</translation>
        </message>
        <message>
            <source>Farbbalance</source>
            <translation>Colour balance</translation>
        </message>
        <message>
            <source>Belichtung</source>
            <translation>Exposure</translation>
        </message>
        <message>
            <source>Detail</source>
            <translation>Detail</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>Palette</source>
            <translation>Palette</translation>
        </message>
        <message>
            <source>Verzeichnung</source>
            <translation>Distortion</translation>
        </message>
        <message>
            <source>FX</source>
            <translation>FX</translation>
        </message>
        <message>
            <source>Allgemein</source>
            <translation>General</translation>
        </message>
    </context>
    <context>
        <name>CSRCompareWindow</name>
        <message>
            <source>Vergleich</source>
            <translation>Comparison</translation>
        </message>
    </context>
    <context>
        <name>CSePa_CentralControls</name>
        <message>
            <source>Textur auswählen (Esc schließt)</source>
            <translation>Choose a texture (Esc closes)</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MainControls</name>
        <message>
            <source>Übersicht</source>
            <translation>Overview</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation>1:1</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Actual size</translation>
        </message>
        <message>
            <source>Vorher</source>
            <translation>Before</translation>
        </message>
        <message>
            <source>Das unbearbeitete Bild zeigen</source>
            <translation>Show the unpainted image</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>ganzes Bild</source>
            <translation>whole image</translation>
        </message>
        <message>
            <source>10:1</source>
            <translation>10:1</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskControls</name>
        <message>
            <source>Masken</source>
            <translation>Masks</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Komposit</source>
            <translation>Composite</translation>
        </message>
        <message>
            <source>Textur</source>
            <translation>Texture</translation>
        </message>
        <message>
            <source>Aktiv</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Maske ein- oder ausschalten</source>
            <translation>Switch the mask on or off</translation>
        </message>
        <message>
            <source>Entfernen</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Maske mit allen Einstellungen löschen</source>
            <translation>Delete the mask with all its settings</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>Rückgängig</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Verkleinern</source>
            <translation>Shrink</translation>
        </message>
        <message>
            <source>Stark verkleinern</source>
            <translation>Shrink more</translation>
        </message>
        <message>
            <source>Vergrößern</source>
            <translation>Grow</translation>
        </message>
        <message>
            <source>Stark vergrößern</source>
            <translation>Grow more</translation>
        </message>
        <message>
            <source>Weichzeichnen</source>
            <translation>Soften</translation>
        </message>
        <message>
            <source>Stark weichzeichnen</source>
            <translation>Soften more</translation>
        </message>
        <message>
            <source>Umkehren</source>
            <translation>Invert</translation>
        </message>
        <message>
            <source>Leeren</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>Kopieren</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>Einfügen</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Laden</source>
            <translation>Load</translation>
        </message>
        <message>
            <source>Kompositbild</source>
            <translation>Composite image</translation>
        </message>
        <message>
            <source>Bild für die Maske einladen</source>
            <translation>Load an image for the mask</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>small</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>large</translation>
        </message>
        <message>
            <source>Horizontal verschieben</source>
            <translation>Move horizontally</translation>
        </message>
        <message>
            <source>links</source>
            <translation>left</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>right</translation>
        </message>
        <message>
            <source>Vertikal verschieben</source>
            <translation>Move vertically</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>up</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>down</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dark</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>bright</translation>
        </message>
        <message>
            <source>Seitenverhältnis</source>
            <translation>Aspect ratio</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>narrow</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>wide</translation>
        </message>
        <message>
            <source>Kacheln</source>
            <translation>Tile</translation>
        </message>
        <message>
            <source>Auto-Seitenverhältnis</source>
            <translation>Auto aspect</translation>
        </message>
        <message>
            <source>Horizontal spiegeln</source>
            <translation>Mirror</translation>
        </message>
        <message>
            <source>Vertikal spiegeln</source>
            <translation>Flip</translation>
        </message>
        <message>
            <source>Standardwerte</source>
            <translation>Defaults</translation>
        </message>
        <message>
            <source>Textur auswählen</source>
            <translation>Choose texture</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Scale</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fine</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>coarse</translation>
        </message>
        <message>
            <source>Glanz</source>
            <translation>Gloss</translation>
        </message>
        <message>
            <source>matt</source>
            <translation>matt</translation>
        </message>
        <message>
            <source>glänzend</source>
            <translation>glossy</translation>
        </message>
        <message>
            <source>Bildstruktur</source>
            <translation>Image structure</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>little</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>much</translation>
        </message>
        <message>
            <source>Verzerrung horizontal</source>
            <translation>Horizontal distortion</translation>
        </message>
        <message>
            <source>Verzerrung vertikal</source>
            <translation>Vertical distortion</translation>
        </message>
        <message>
            <source>Farbquelle</source>
            <translation>Colour source</translation>
        </message>
        <message>
            <source>Bild</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>Maske löschen</source>
            <translation>Delete mask</translation>
        </message>
        <message>
            <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
            <translation>Delete the mask with all its settings?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>mask_composite_1</source>
            <translation>Composite 1</translation>
        </message>
        <message>
            <source>mask_composite_2</source>
            <translation>Composite 2</translation>
        </message>
        <message>
            <source>mask_composite_3</source>
            <translation>Composite 3</translation>
        </message>
        <message>
            <source>mask_composite_4</source>
            <translation>Composite 4</translation>
        </message>
        <message>
            <source>mask_texture_1</source>
            <translation>Texture 1</translation>
        </message>
        <message>
            <source>mask_texture_2</source>
            <translation>Texture 2</translation>
        </message>
        <message>
            <source>mask_texture_3</source>
            <translation>Texture 3</translation>
        </message>
        <message>
            <source>mask_texture_4</source>
            <translation>Texture 4</translation>
        </message>
        <message>
            <source>mask_texture_5</source>
            <translation>Texture 5</translation>
        </message>
        <message>
            <source>mask_texture_6</source>
            <translation>Texture 6</translation>
        </message>
        <message>
            <source>mask_texture_7</source>
            <translation>Texture 7</translation>
        </message>
        <message>
            <source>mask_texture_8</source>
            <translation>Texture 8</translation>
        </message>
        <message>
            <source>mask_texture_9</source>
            <translation>Texture 9</translation>
        </message>
        <message>
            <source>mask_texture_10</source>
            <translation>Texture 10</translation>
        </message>
        <message>
            <source>mask_texture_11</source>
            <translation>Texture 11</translation>
        </message>
        <message>
            <source>mask_texture_12</source>
            <translation>Texture 12</translation>
        </message>
        <message>
            <source>mask_texture_13</source>
            <translation>Texture 13</translation>
        </message>
        <message>
            <source>mask_texture_14</source>
            <translation>Texture 14</translation>
        </message>
        <message>
            <source>mask_texture_15</source>
            <translation>Texture 15</translation>
        </message>
        <message>
            <source>mask_texture_16</source>
            <translation>Texture 16</translation>
        </message>
        <message>
            <source>mask_standard_originalblend</source>
            <translation>Original blend</translation>
        </message>
        <message>
            <source>mask_standard_expose_pos</source>
            <translation>Exposure down</translation>
        </message>
        <message>
            <source>mask_standard_expose_neg</source>
            <translation>Exposure up</translation>
        </message>
        <message>
            <source>mask_standard_colorize_pos</source>
            <translation>More colour</translation>
        </message>
        <message>
            <source>mask_standard_colorize_neg</source>
            <translation>Less colour</translation>
        </message>
        <message>
            <source>mask_standard_hueshift</source>
            <translation>Hue shift</translation>
        </message>
        <message>
            <source>mask_standard_sharpen</source>
            <translation>Sharpen</translation>
        </message>
        <message>
            <source>mask_standard_blur</source>
            <translation>Blur</translation>
        </message>
        <message>
            <source>mask_standard_details_pos</source>
            <translation>More detail</translation>
        </message>
        <message>
            <source>mask_standard_details_neg</source>
            <translation>Less detail</translation>
        </message>
        <message>
            <source>mask_standard_contrast_pos</source>
            <translation>More contrast</translation>
        </message>
        <message>
            <source>mask_standard_contrast_neg</source>
            <translation>Less contrast</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskDisplayControls</name>
        <message>
            <source>Maskenanzeige</source>
            <translation>Mask display</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacity</translation>
        </message>
        <message>
            <source>durchsichtig</source>
            <translation>clear</translation>
        </message>
        <message>
            <source>deckend</source>
            <translation>opaque</translation>
        </message>
        <message>
            <source>Aus</source>
            <translation>Off</translation>
        </message>
        <message>
            <source>Maske ausblenden</source>
            <translation>Hide the mask</translation>
        </message>
        <message>
            <source>Voll</source>
            <translation>Full</translation>
        </message>
        <message>
            <source>Maske voll deckend zeigen</source>
            <translation>Show the mask fully opaque</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PageControls</name>
        <message>
            <source>Übernehmen</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PaintControls</name>
        <message>
            <source>Werkzeuge</source>
            <translation>Tools</translation>
        </message>
        <message>
            <source>Maske malen</source>
            <translation>Paint the mask</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke malen</source>
            <translation>Paint the mask up to the strength</translation>
        </message>
        <message>
            <source>Maske radieren</source>
            <translation>Erase the mask</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke radieren</source>
            <translation>Erase the mask down to the strength</translation>
        </message>
        <message>
            <source>Maske glätten</source>
            <translation>Smooth the mask</translation>
        </message>
        <message>
            <source>Maske aus Farbe oder Helligkeit</source>
            <translation>Mask from colour or brightness</translation>
        </message>
        <message>
            <source>Maske füllen</source>
            <translation>Fill the mask</translation>
        </message>
        <message>
            <source>Pinsel:</source>
            <translation>Brush:</translation>
        </message>
        <message>
            <source>Füllen</source>
            <translation>Fill</translation>
        </message>
        <message>
            <source>Strahlen</source>
            <translation>Rays</translation>
        </message>
        <message>
            <source>Quelle:</source>
            <translation>Source:</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Pinselgröße</source>
            <translation>Brush size</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>small</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>large</translation>
        </message>
        <message>
            <source>Toleranz</source>
            <translation>Tolerance</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Strength</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>Kantenerkennung</source>
            <translation>Edge detection</translation>
        </message>
        <message>
            <source>streng</source>
            <translation>strict</translation>
        </message>
        <message>
            <source>locker</source>
            <translation>loose</translation>
        </message>
        <message>
            <source>Weichheit</source>
            <translation>Softness</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>hard</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>soft</translation>
        </message>
    </context>
    <context>
        <name>CSelectivePainter</name>
        <message>
            <source>Selektives Zeichnen</source>
            <translation>Selective painting</translation>
        </message>
        <message>
            <source>Critical Error</source>
            <translation>Critical Error</translation>
        </message>
        <message>
            <source>A system error has occurred: %1.</source>
            <translation>A system error has occurred: %1.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>CSequencePlayer</name>
        <message>
            <source>Sequence Player</source>
            <translation>Sequence Player</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Enable Image Blend</source>
            <translation>Cross-fade between consecutive images</translation>
        </message>
        <message>
            <source>Gewichtung</source>
            <translation>Weighting</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Weight Blend</source>
            <translation>How strongly the weighting of each image is shown</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode PingPong</source>
            <translation>Play back and forth</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Forward</source>
            <translation>Play forwards in a loop</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Backward</source>
            <translation>Play backwards in a loop</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Play Pause</source>
            <translation>Play or pause</translation>
        </message>
        <message>
            <source>Geschwindigkeit</source>
            <translation>Speed</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Speed</source>
            <translation>Playback speed</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Defaults</source>
            <translation>Back to the default settings</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Close</source>
            <translation>Close the sequence player</translation>
        </message>
    </context>
    <context>
        <name>CStencilPainter</name>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>Selektierter Bereich</source>
            <translation>Selected area</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Finish</translation>
        </message>
        <message>
            <source>Korrektureinheiten</source>
            <translation>Corrections</translation>
        </message>
        <message>
            <source>Alle Korrekturen löschen</source>
            <translation>Delete all corrections</translation>
        </message>
        <message>
            <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
            <translation>Do you really want to delete all corrections?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Korrektur löschen</source>
            <translation>Delete correction</translation>
        </message>
        <message>
            <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
            <translation>Do you really want to delete the selected correction?</translation>
        </message>
        <message>
            <source>Stencil Painter</source>
            <translation>Scratch and sensor dust correction</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Zoom</source>
            <translation>Enlarge the view; corrections can be placed once the view is large enough.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Variation</source>
            <translation>Show the local variation of the image: patches that do not blend in stand out.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Variation Intensity</source>
            <translation>Strength of the variation view.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Active</source>
            <translation>Show the image with or without the corrections.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Sources</source>
            <translation>Show where each correction takes its patch from.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Recalc All</source>
            <translation>Find the best source again for every correction with an automatic source.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete All</source>
            <translation>Delete all corrections.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil</source>
            <translation>Place a new correction with the next click into the image.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil Size</source>
            <translation>Size of the next new correction.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Size</source>
            <translation>Size of the selected correction.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Best Match</source>
            <translation>Let the program find the source of the selected correction again.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete</source>
            <translation>Delete the selected correction.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Finish</source>
            <translation>Close the window; the corrections are applied to the result.</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_InfoAera</name>
        <message>
            <source>Gezoomtes Bild</source>
            <translation>Zoomed image</translation>
        </message>
        <message>
            <source>Originales Bild</source>
            <translation>Original image</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_PageControls</name>
        <message>
            <source>Verwerfen</source>
            <translation>Discard</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Save</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_TopControls</name>
        <message>
            <source>Geteilt: Zoom links</source>
            <translation>Split: zoomed left</translation>
        </message>
        <message>
            <source>Geteilt: Zoom rechts</source>
            <translation>Split: zoomed right</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom links</source>
            <translation>Side by side: zoomed left</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom rechts</source>
            <translation>Side by side: zoomed right</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Smooth</translation>
        </message>
        <message>
            <source>Übersicht</source>
            <translation>Overview</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Loupe</translation>
        </message>
        <message>
            <source>Am Zeiger</source>
            <translation>At the pointer</translation>
        </message>
        <message>
            <source>Neben dem Zeiger</source>
            <translation>Beside the pointer</translation>
        </message>
    </context>
    <context>
        <name>CTextureSelector</name>
        <message>
            <source>Texture Selector</source>
            <translation>Choose a texture</translation>
        </message>
    </context>
    <context>
        <name>HDRAboutWindow</name>
        <message>
            <source>Über Keenframe</source>
            <translation>About Keenframe</translation>
        </message>
        <message>
            <source>keenframe About copyright text &amp; links</source>
            <translation>Keenframe sharpens and finishes photographs.&lt;br&gt;&amp;copy; The Keenframe developers.</translation>
        </message>
        <message>
            <source>About Groupbox Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>About Groupbox Credits</source>
            <translation>Credits</translation>
        </message>
        <message>
            <source>About credits Liste</source>
            <translation>Qt, FreeImage, PoCL, GoogleTest and the silk icon set by Mark James.</translation>
        </message>
        <message>
            <source>About Groupbox License</source>
            <translation>Licence</translation>
        </message>
        <message>
            <source>About License Liste</source>
            <translation>Keenframe is free to use. The libraries it includes keep their own licences.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>About verlassen</source>
            <translation>Close this window</translation>
        </message>
    </context>
    <context>
        <name>HDRAlgorithmBrowser</name>
        <message>
            <source>Varianten-Browser</source>
            <translation>Variants Browser</translation>
        </message>
        <message>
            <source>Browser schließen</source>
            <translation>Close browser</translation>
        </message>
        <message>
            <source>tooltip VariantenBrowser schließen</source>
            <translation>Close the browser without choosing a variant</translation>
        </message>
    </context>
    <context>
        <name>HDRApplication</name>
        <message>
            <source>Betriebssystem</source>
            <translation>Operating system</translation>
        </message>
        <message>
            <source>Client Version</source>
            <translation>Client version</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
            <translation>A serious memory error has occurred</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Fehler ist aufgetreten</source>
            <translation>A serious error has occurred</translation>
        </message>
        <message>
            <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
            <translation>A project file has been saved - this project will be loaded automatically the next time the program starts normally.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Keenframe läuft bereits, reagiert aber nicht.</source>
            <translation>Keenframe is already running but does not respond.</translation>
        </message>
        <message>
            <source>Diese Dateien wurden nicht geöffnet:</source>
            <translation>These files were not opened:</translation>
        </message>
        <message>
            <source>Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und öffnen Sie die Dateien dann erneut.</source>
            <translation>Please wait until Keenframe responds again, or end it, and then open the files again.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchExposureWidget</name>
        <message>
            <source>Als Projekt öffnen</source>
            <translation>Open as project</translation>
        </message>
        <message>
            <source>Bild ausschneiden</source>
            <translation>Cut image</translation>
        </message>
        <message>
            <source>Bild deaktivieren</source>
            <translation>Deactivate image</translation>
        </message>
        <message>
            <source>Bild einfügen</source>
            <translation>Paste image</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Remove image</translation>
        </message>
        <message>
            <source>Bild in neue Reihe verschieben</source>
            <translation>Move image into a new series</translation>
        </message>
        <message>
            <source>Belichtungsreihe konnte nicht geladen werden.</source>
            <translation>The image could not be loaded.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Image preparation</translation>
        </message>
        <message>
            <source>Post Processing</source>
            <translation>Post-processing</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe Browser</source>
            <translation>An image found in the folder. Double-click its preview to open it.</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe</source>
            <translation>An image found in the folder. Only checked images are processed.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchWindow</name>
        <message>
            <source>2-Bilder Gruppierung</source>
            <translation>Groups of 2 images</translation>
        </message>
        <message>
            <source>3-Bilder Gruppierung</source>
            <translation>Groups of 3 images</translation>
        </message>
        <message>
            <source>4-Bilder Gruppierung</source>
            <translation>Groups of 4 images</translation>
        </message>
        <message>
            <source>5-Bilder Gruppierung</source>
            <translation>Groups of 5 images</translation>
        </message>
        <message>
            <source>6-Bilder Gruppierung</source>
            <translation>Groups of 6 images</translation>
        </message>
        <message>
            <source>7-Bilder Gruppierung</source>
            <translation>Groups of 7 images</translation>
        </message>
        <message>
            <source>8-Bilder Gruppierung</source>
            <translation>Groups of 8 images</translation>
        </message>
        <message>
            <source>9-Bilder Gruppierung</source>
            <translation>Groups of 9 images</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>360 degree panorama mode</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Ausgabedaten</source>
            <translation>Output</translation>
        </message>
        <message>
            <source>Automatische Zuordnung</source>
            <translation>Automatic grouping</translation>
        </message>
        <message>
            <source>Batch Dateisortierung wurde aktiviert.</source>
            <translation>Sorting the files on disk is now switched on: the source files are copied under new names instead of being processed.</translation>
        </message>
        <message>
            <source>Batch Einzelbildbereich</source>
            <translation>The images found in the source folder. Checked images are processed; right-click an image for more.</translation>
        </message>
        <message>
            <source>Batch HDR Preset</source>
            <translation>The operator every image is computed with</translation>
        </message>
        <message>
            <source>Batch PostProcessing Preset</source>
            <translation>The preset every image is finished with</translation>
        </message>
        <message>
            <source>Batchbutton Beenden</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Bilddaten-Browser</source>
            <translation>Image browser</translation>
        </message>
        <message>
            <source>Bilder anpassen oder Berechnung starten</source>
            <translation>Adjust the images or start processing</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Images</translation>
        </message>
        <message>
            <source>Bildersuche abgeschlossen</source>
            <translation>Image search finished</translation>
        </message>
        <message>
            <source>Bildschärfe:</source>
            <translation>Sharpness:</translation>
        </message>
        <message>
            <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
            <translation>Please choose a valid source and target folder...</translation>
        </message>
        <message>
            <source>Browser beenden</source>
            <translation>Close the image browser</translation>
        </message>
        <message>
            <source>Checkbox rekursiv</source>
            <translation>Also look for images in all subfolders of the source folder</translation>
        </message>
        <message>
            <source>Dateien auf Festplatte umsortieren</source>
            <translation>Sort files on disk</translation>
        </message>
        <message>
            <source>Dateifilter</source>
            <translation>File filter</translation>
        </message>
        <message>
            <source>Dateityp:</source>
            <translation>File type:</translation>
        </message>
        <message>
            <source>Der Quellordner enthält keine Bilddateien.</source>
            <translation>The source folder contains no image files.</translation>
        </message>
        <message>
            <source>Der Quellordner wird nach Dateien durchsucht.</source>
            <translation>Searching the source folder for files.</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Single images</translation>
        </message>
        <message>
            <source>HDR Vorbereitung sharpen:</source>
            <translation>Image preparation:</translation>
        </message>
        <message>
            <source>HDR-Formate</source>
            <translation>HDR formats</translation>
        </message>
        <message>
            <source>HDRBatchWindow Infotext sharpen</source>
            <translation>&lt;b&gt;Batch processing&lt;/b&gt;&lt;br/&gt;Choose a source folder: every image in it is listed with a preview of the result. Choose the sharpening and a target folder and press Start: every checked image is sharpened and saved into the target folder. An existing file is never overwritten; the new file gets a number instead.</translation>
        </message>
        <message>
            <source>HDRBatchWindowBrowser Infotext sharpen</source>
            <translation>&lt;b&gt;Image browser&lt;/b&gt;&lt;br/&gt;Choose a folder: every image in it is listed with a preview. Double-click a preview, or right-click it and choose "Open as project", to open that image.</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Kamera RAW</source>
            <translation>Camera RAW</translation>
        </message>
        <message>
            <source>Namensmaske:</source>
            <translation>Name mask:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Order wird nach Bildmaterial durchsucht...</source>
            <translation>Looking for images in the folder...</translation>
        </message>
        <message>
            <source>Originaldateien löschen</source>
            <translation>Delete the original files</translation>
        </message>
        <message>
            <source>PP Voreinstellung Sharpen:</source>
            <translation>Finishing preset:</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>Previews der gefundenen Bilder werden erzeugt...</source>
            <translation>Computing the previews of the images found...</translation>
        </message>
        <message>
            <source>Progress Stapelverarbeitung starten</source>
            <translation>Starting batch processing</translation>
        </message>
        <message>
            <source>Quelldaten</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>Quellordner:</source>
            <translation>Source folder:</translation>
        </message>
        <message>
            <source>Quellpfad auswählen</source>
            <translation>Choose the source folder</translation>
        </message>
        <message>
            <source>Speicherformat wählen</source>
            <translation>Choose the file format of the results</translation>
        </message>
        <message>
            <source>Stapelverarbeitung abbrechen</source>
            <translation>Close batch processing</translation>
        </message>
        <message>
            <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
            <translation>Reset batch processing to its defaults</translation>
        </message>
        <message>
            <source>Stapelverarbeitung starten</source>
            <translation>Start batch processing</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Batch processing</translation>
        </message>
        <message>
            <source>Starten</source>
            <translation>Start</translation>
        </message>
        <message>
            <source>Textfilter:</source>
            <translation>Text filter:</translation>
        </message>
        <message>
            <source>Tif</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>Tooltip Ausgabepfad auswählen</source>
            <translation>Choose the target folder</translation>
        </message>
        <message>
            <source>Tooltip HDR Vorbereiten sharpen</source>
            <translation>Open the RAW development to prepare the images</translation>
        </message>
        <message>
            <source>Tooltip Quellpfad auswählen</source>
            <translation>Choose the source folder</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Default Button</source>
            <translation>Use the standard name mask</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Reset Button</source>
            <translation>Empty the name mask</translation>
        </message>
        <message>
            <source>Tooltip Textfilter zurücksetzen</source>
            <translation>Clear the text filter</translation>
        </message>
        <message>
            <source>Unterverzeichnis pro Sequenz anlegen</source>
            <translation>Create a subfolder for each series</translation>
        </message>
        <message>
            <source>Unterverzeichnisse einbeziehen</source>
            <translation>Include subfolders</translation>
        </message>
        <message>
            <source>Verarbeitung</source>
            <translation>Processing</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Wird abgebrochen</source>
            <translation>Cancelling</translation>
        </message>
        <message>
            <source>Zielformat:</source>
            <translation>Target format:</translation>
        </message>
        <message>
            <source>Zielordner:</source>
            <translation>Target folder:</translation>
        </message>
        <message>
            <source>Zielpfad auswählen</source>
            <translation>Choose the target folder</translation>
        </message>
        <message>
            <source>Zuordnung:</source>
            <translation>Grouping:</translation>
        </message>
        <message>
            <source>Zuordnungsverfahren wählen</source>
            <translation>Choose how images are grouped into series</translation>
        </message>
        <message>
            <source>alle Bilder</source>
            <translation>All images</translation>
        </message>
        <message>
            <source>automatische Bildoptimierung</source>
            <translation>Automatic image optimisation</translation>
        </message>
        <message>
            <source>starte...</source>
            <translation>starting...</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Treat the images as 360 degree panoramas whose left and right edges meet</translation>
        </message>
        <message>
            <source>tooltip Dateien auf Festplatte umsortieren</source>
            <translation>Copy the source files under new names made from the name mask instead of processing them</translation>
        </message>
        <message>
            <source>tooltip Dateiextension Filter wählen</source>
            <translation>Choose which kinds of image files are listed</translation>
        </message>
        <message>
            <source>tooltip Namensmaske LineEdit</source>
            <translation>The new file names: each run of # becomes a number (series, then image)</translation>
        </message>
        <message>
            <source>tooltip Originaldateien löschen</source>
            <translation>Delete each source file once its copy was made</translation>
        </message>
        <message>
            <source>tooltip Textfilter eingeben</source>
            <translation>List only files whose names contain this text</translation>
        </message>
        <message>
            <source>tooltip Unterverzeichnis anlegen</source>
            <translation>Put the files of each series into a subfolder of its own</translation>
        </message>
        <message>
            <source>tooltip automatische Bildoptimierung</source>
            <translation>Optimise every image automatically</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minute</translation>
        </message>
        <message>
            <source>Minuten</source>
            <translation>minutes</translation>
        </message>
        <message>
            <source>Sekunde</source>
            <translation>second</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>seconds</translation>
        </message>
        <message>
            <source>Speichere</source>
            <translation>Saving</translation>
        </message>
        <message>
            <source>Zu wenig Arbeitsspeicher</source>
            <translation>Not enough memory</translation>
        </message>
        <message>
            <source>abgeschlossen</source>
            <translation>finished</translation>
        </message>
        <message>
            <source>geschätze Restzeit</source>
            <translation>estimated time left</translation>
        </message>
    </context>
    <context>
        <name>HDRBenchmarkWindow</name>
        <message>
            <source>Benchmark Exit</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Benchmark Window Title</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>tooltip BenchnarkWindow verlassen</source>
            <translation>Close the benchmark</translation>
        </message>
    </context>
    <context>
        <name>HDRExifDockwidget</name>
        <message>
            <source>GPS auf Google Maps öffnen</source>
            <translation>Show GPS position on a map</translation>
        </message>
        <message>
            <source>tooltip GPS auf Google Maps öffnen</source>
            <translation>Opens a web map at the place where the photo was taken</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureDockWidget</name>
        <message>
            <source>HDR WeightPresets</source>
            <translation>Weight presets</translation>
        </message>
        <message>
            <source>tooltip HDRWeightPreset Groupbox</source>
            <translation>How the exposures of the series are weighted against each other</translation>
        </message>
        <message>
            <source>HDR WeightPreset custom</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>HDR WeightPreset equal</source>
            <translation>Equal</translation>
        </message>
        <message>
            <source>HDR WeightPreset Luminance</source>
            <translation>By brightness</translation>
        </message>
        <message>
            <source>HDR WeightPreset Congruence</source>
            <translation>By agreement with the master</translation>
        </message>
        <message>
            <source>HDR WeightPreset LuminanceCongruence</source>
            <translation>By brightness and agreement</translation>
        </message>
        <message>
            <source>tooltip Belichtungsreihenbild an/aus</source>
            <translation>Tick the title to use this image in the result; untick it to leave the image out</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Exposure series</translation>
        </message>
        <message numerus="yes">
            <source>Belichtungsreihe mit %n Bild(ern)</source>
            <translation>
                <numerusform>Exposure series with %n image</numerusform>
                <numerusform>Exposure series with %n images</numerusform>
            </translation>
        </message>
        <message>
            <source>HDRExposureDockWidget keenframe</source>
            <translation>&lt;h3&gt;Exposure series&lt;/h3&gt;&lt;p&gt;The image of your series with its &lt;b&gt;colour picture&lt;/b&gt; and its &lt;b&gt;weight map&lt;/b&gt;. Click a thumbnail to look at it in the preview; click it again to see the result.&lt;/p&gt;&lt;p&gt;Untick the title to leave the image out, set its &lt;b&gt;global weight&lt;/b&gt;, or change the &lt;b&gt;exposure value&lt;/b&gt; of a synthetic exposure. The button beside it removes an image that is not the master.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureGroupBox</name>
        <message>
            <source>tooltip Belichtungsreihenbild</source>
            <translation>Show this image in the preview; click again to see the result</translation>
        </message>
        <message>
            <source>tooltip Gewichtungsbild</source>
            <translation>Show the weight map of this image in the preview: bright areas count more in the result</translation>
        </message>
        <message>
            <source>Master</source>
            <translation>Master</translation>
        </message>
        <message>
            <source>Synthetisch</source>
            <translation>Synthetic</translation>
        </message>
        <message>
            <source>tooltip Synthetisch checkbox</source>
            <translation>A synthetic exposure is computed from the master with its own exposure value</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Remove image</translation>
        </message>
        <message>
            <source>Globales Gewicht</source>
            <translation>Global weight</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>tooltip Global weight slider</source>
            <translation>How much this image counts in the result</translation>
        </message>
        <message>
            <source>Belichtungswert</source>
            <translation>Exposure value</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dark</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>bright</translation>
        </message>
        <message>
            <source>tooltip EV slider</source>
            <translation>Makes the image darker or brighter before it is merged</translation>
        </message>
    </context>
    <context>
        <name>HDRGradientWindow</name>
        <message>
            <source>Select a Gradient Preset</source>
            <translation>Select a Gradient Preset</translation>
        </message>
        <message>
            <source>Tooltip GradientButtonPreset auswählen</source>
            <translation>Choose this gradient preset</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Fenster schließen</source>
            <translation>Close the window</translation>
        </message>
    </context>
    <context>
        <name>HDRHistogramDockWidget</name>
        <message>
            <source>Luminanz</source>
            <translation>Luminance</translation>
        </message>
        <message>
            <source>tooltip Histogramm Luminanz</source>
            <translation>Show the luminance distribution</translation>
        </message>
        <message>
            <source>R</source>
            <translation>R</translation>
        </message>
        <message>
            <source>tooltip Histogramm Rotanteil</source>
            <translation>Show the red channel</translation>
        </message>
        <message>
            <source>G</source>
            <translation>G</translation>
        </message>
        <message>
            <source>tooltip Histogramm Grünanteil</source>
            <translation>Show the green channel</translation>
        </message>
        <message>
            <source>B</source>
            <translation>B</translation>
        </message>
        <message>
            <source>tooltip Histogramm Blauanteil</source>
            <translation>Show the blue channel</translation>
        </message>
        <message>
            <source>kumulativ</source>
            <translation>cumulative</translation>
        </message>
        <message>
            <source>tooltip Histogramm kumulativ</source>
            <translation>Show the cumulative curve instead of the distribution</translation>
        </message>
    </context>
    <context>
        <name>HDRHistoryView</name>
        <message>
            <source>History Viewer</source>
            <translation>History Viewer</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Images</translation>
        </message>
        <message>
            <source>tooltip Histoyview ImageButton</source>
            <translation>Shows the images loaded earlier.</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Projects</translation>
        </message>
        <message>
            <source>tooltip Histoyview ProjectButton</source>
            <translation>Shows the projects saved earlier.</translation>
        </message>
        <message>
            <source>Tooltip History Daysback</source>
            <translation>Shows only the entries of this period.</translation>
        </message>
        <message>
            <source>heute</source>
            <translation>today</translation>
        </message>
        <message>
            <source>1 Woche</source>
            <translation>1 week</translation>
        </message>
        <message>
            <source>1 Monat</source>
            <translation>1 month</translation>
        </message>
        <message>
            <source>3 Monate</source>
            <translation>3 months</translation>
        </message>
        <message>
            <source>1 Jahr</source>
            <translation>1 year</translation>
        </message>
        <message>
            <source>alle</source>
            <translation>all</translation>
        </message>
        <message>
            <source>Verlauf löschen</source>
            <translation>Clear history</translation>
        </message>
        <message>
            <source>tooltip History löschen</source>
            <translation>Deletes all entries of the history.</translation>
        </message>
        <message>
            <source>Automatisch</source>
            <translation>Automatic</translation>
        </message>
        <message>
            <source>tooltip History automatisch</source>
            <translation>Lets the row of pictures swing through the history on its own.</translation>
        </message>
        <message>
            <source>History Exit</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>tooltip Historyview verlassen</source>
            <translation>Closes the history without opening an entry.</translation>
        </message>
        <message>
            <source>keine Einträge gefunden</source>
            <translation>no entries found</translation>
        </message>
        <message>
            <source>Eintrag</source>
            <translation>Entry</translation>
        </message>
        <message>
            <source>Auflösung</source>
            <translation>Resolution</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapixels</translation>
        </message>
        <message>
            <source>Kameradaten</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>Hinzugefügt</source>
            <translation>Added</translation>
        </message>
        <message>
            <source>Verlauf löschen?</source>
            <translation>Clear history?</translation>
        </message>
        <message>
            <source>Wollen Sie alle Einträge des Verlaufs endgültig löschen?</source>
            <translation>Do you want to delete all history entries for good?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>HDRImagePreview</name>
        <message>
            <source>Vorschaumodus an/aus</source>
            <translation>Preview mode on/off: work on a reduced image for fast feedback</translation>
        </message>
        <message>
            <source>Tooltip DisplayQuality</source>
            <translation>Display quality: scale the image smoothly on screen (slower while zooming)</translation>
        </message>
        <message>
            <source>Grenzpixel anzeigen</source>
            <translation>Show clipped pixels</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Actual size (100 %)</translation>
        </message>
        <message>
            <source>Zoomfaktor</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>smaller</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>larger</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>passende Größe</source>
            <translation>Fit to screen</translation>
        </message>
        <message>
            <source>Zusatzfunktionen ein-/ausblenden</source>
            <translation>Show or hide the additional functions</translation>
        </message>
        <message>
            <source>Belichtungsreihe zuschneiden</source>
            <translation>Crop the image</translation>
        </message>
        <message>
            <source>horizontal spiegeln COLOR SILVER</source>
            <translation>Mirror horizontally</translation>
        </message>
        <message>
            <source>vertikal spiegeln COLOR SILVER</source>
            <translation>Flip vertically</translation>
        </message>
        <message>
            <source>90 Grad nach links drehen COLOR SILVER</source>
            <translation>Rotate 90 degrees to the left</translation>
        </message>
        <message>
            <source>90 Grad nach rechts drehen COLOR SILVER</source>
            <translation>Rotate 90 degrees to the right</translation>
        </message>
        <message>
            <source>Abkürzung Megapixel</source>
            <translation>MP</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>pixels</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand.</source>
            <translation>Calculation stopped: the picture still shows the previous state.</translation>
        </message>
    </context>
    <context>
        <name>HDRInfoDialog</name>
        <message>
            <source>Informationen</source>
            <translation>Information</translation>
        </message>
    </context>
    <context>
        <name>HDRMainWindow</name>
        <message>
            <source>ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht überschrieben</source>
            <translation>is a symbolic link or not a regular file and is not overwritten</translation>
        </message>
        <message>
            <source>Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:</source>
            <translation>The hand-off file cannot be read or names no picture:</translation>
        </message>
        <message>
            <source>Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann nicht geladen werden.</source>
            <translation>The project file names no valid coding of its picture data (SaveMode) and cannot be loaded.</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Exposure series</translation>
        </message>
        <message>
            <source>MyImage</source>
            <translation>MyImage</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern</source>
            <translation>Save result image</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen für SendTo?</source>
            <translation>Preview mode! Recalculate for Send To?</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen?</source>
            <translation>Preview mode! Recalculate?</translation>
        </message>
        <message>
            <source>Speichern wird vorbereitet.</source>
            <translation>Preparing to save.</translation>
        </message>
        <message>
            <source>Timeline Window</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>Undo-Speicherplatz</source>
            <translation>Undo storage space</translation>
        </message>
        <message>
            <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
            <translation>Only little space is left for further undo points. Do you want the undo points to be cleaned up automatically?</translation>
        </message>
        <message>
            <source>Keenframe Start</source>
            <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;img src="startup.png"/&gt;&lt;h2&gt;Welcome to Keenframe&lt;/h2&gt;&lt;p&gt;Open a photograph with &lt;b&gt;File &amp;gt; Load single image&lt;/b&gt; or drop it onto this window.&lt;/p&gt;&lt;p&gt;Sharpen, denoise and finish it in the expert mode, then save the result or send it to another program.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Keenframe on the web&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Alle Dateien</source>
            <translation>All files</translation>
        </message>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Keenframe project file</translation>
        </message>
        <message>
            <source>Automatisch gespeichertes Projekt</source>
            <translation>Automatically saved project</translation>
        </message>
        <message>
            <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
            <translation>An automatically saved project was found. Do you want to load it?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>64-Bit</source>
            <translation>64-bit</translation>
        </message>
        <message>
            <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
            <translation>The image size cannot be changed in filter plug-in mode.</translation>
        </message>
        <message>
            <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
            <translation>New image data cannot be loaded in filter plug-in mode.</translation>
        </message>
        <message>
            <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
            <translation>Batch processing cannot be started in filter plug-in mode.</translation>
        </message>
        <message>
            <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
            <translation>Image browsers cannot be used in filter plug-in mode.</translation>
        </message>
        <message>
            <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
            <translation>Image data from the filter plug-in cannot be loaded in stand-alone mode. Please close the stand-alone program.</translation>
        </message>
        <message>
            <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
            <translation>In filter plug-in mode, image data can only be sent back to the filter plug-in.</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Startseite</source>
            <translation>Start page</translation>
        </message>
        <message>
            <source>Projekt öffnen...</source>
            <translation>Open project...</translation>
        </message>
        <message>
            <source>Beispiel laden</source>
            <translation>Load example</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Save project</translation>
        </message>
        <message>
            <source>Projekt speichern unter...</source>
            <translation>Save project as...</translation>
        </message>
        <message>
            <source>Keenframe Einzelbild laden...</source>
            <translation>Load single image...</translation>
        </message>
        <message>
            <source>Bilddaten-Browser...</source>
            <translation>Image browser...</translation>
        </message>
        <message>
            <source>Verlauf anzeigen...</source>
            <translation>Show history...</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern...</source>
            <translation>Save result image...</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken...</source>
            <translation>Print result image...</translation>
        </message>
        <message>
            <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.</source>
            <translation>Sends the current image to the selected application of the 'Lumora' product family.</translation>
        </message>
        <message>
            <source>Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.</source>
            <translation>Choose an application of the 'Lumora' product family to send the image to.</translation>
        </message>
        <message>
            <source>Ergebnisbild extern öffnen</source>
            <translation>Open result image externally</translation>
        </message>
        <message>
            <source>Undopunkt setzen</source>
            <translation>Set undo point</translation>
        </message>
        <message>
            <source>Undopunkt holen</source>
            <translation>Restore undo point</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>Bildsequenz Player</source>
            <translation>Image sequence player</translation>
        </message>
        <message>
            <source>Panorama Viewer</source>
            <translation>Panorama viewer</translation>
        </message>
        <message>
            <source>Compare Window</source>
            <translation>Compare window</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping/post-processing</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe...</source>
            <translation>Keenframe RAW development...</translation>
        </message>
        <message>
            <source>Fenster zurücksetzen</source>
            <translation>Reset windows</translation>
        </message>
        <message>
            <source>Einstellungen...</source>
            <translation>Settings...</translation>
        </message>
        <message>
            <source>Keenframe Homepage</source>
            <translation>Keenframe home page</translation>
        </message>
        <message>
            <source>Keenframe updatePage</source>
            <translation>Keenframe updates</translation>
        </message>
        <message>
            <source>Statistik</source>
            <translation>Statistics</translation>
        </message>
        <message>
            <source>Stapelverarbeitung...</source>
            <translation>Batch processing...</translation>
        </message>
        <message>
            <source>Stapelverarbeitung 32-Bit...</source>
            <translation>Batch processing 32-bit...</translation>
        </message>
        <message>
            <source>RAW-Anpassung...</source>
            <translation>RAW adjustment...</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Über Keenframe...</source>
            <translation>About Keenframe...</translation>
        </message>
        <message>
            <source>Shortcut Window...</source>
            <translation>Keyboard shortcuts...</translation>
        </message>
        <message>
            <source>Rawformat Window...</source>
            <translation>RAW formats...</translation>
        </message>
        <message>
            <source>Informationsfenster</source>
            <translation>Information window</translation>
        </message>
        <message>
            <source>Exif</source>
            <translation>EXIF</translation>
        </message>
        <message>
            <source>Histogramm</source>
            <translation>Histogram</translation>
        </message>
        <message>
            <source>Interface ein/ausblenden</source>
            <translation>Show/hide interface</translation>
        </message>
        <message>
            <source>StyleSheet %1</source>
            <translation>Style %1</translation>
        </message>
        <message>
            <source>StyleSheet free</source>
            <translation>Custom style</translation>
        </message>
        <message>
            <source>Fontsize %1</source>
            <translation>Font size %1</translation>
        </message>
        <message>
            <source>Addon importieren</source>
            <translation>Import add-on</translation>
        </message>
        <message>
            <source>Addon entfernen</source>
            <translation>Remove add-on</translation>
        </message>
        <message>
            <source>Addon Informationen</source>
            <translation>Add-on information</translation>
        </message>
        <message>
            <source>Datei</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Projekte...</source>
            <translation>Projects...</translation>
        </message>
        <message>
            <source>Bearbeiten</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>Ansicht</source>
            <translation>View</translation>
        </message>
        <message>
            <source>Styles...</source>
            <translation>Styles...</translation>
        </message>
        <message>
            <source>Fontsize...</source>
            <translation>Font size...</translation>
        </message>
        <message>
            <source>Extras</source>
            <translation>Tools</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Addons</source>
            <translation>Add-ons</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Ambient</source>
            <translation>Frame colour: ambient</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Graukarte</source>
            <translation>Frame colour: grey card</translation>
        </message>
        <message>
            <source>Werkzeugleiste</source>
            <translation>Toolbar</translation>
        </message>
        <message>
            <source>Bildfunktionen</source>
            <translation>Image functions</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
            <translation>Not enough memory available for saving.</translation>
        </message>
        <message>
            <source>Dateifehler:</source>
            <translation>File error:</translation>
        </message>
        <message>
            <source>konnte nicht erstellt werden</source>
            <translation>could not be created</translation>
        </message>
        <message>
            <source>gespeichert, ohne diese Metadaten:</source>
            <translation>saved without these metadata:</translation>
        </message>
        <message>
            <source>Speichern erfolgreich</source>
            <translation>Saved successfully</translation>
        </message>
        <message>
            <source>Unbekanntes Dateiformat:</source>
            <translation>Unknown file format:</translation>
        </message>
        <message>
            <source>wird als 8-Bit .tif gespeichert.</source>
            <translation>is being saved as 8-bit .tif.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .png gespeichert.</source>
            <translation>is being saved as 8-bit .png.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .jpg gespeichert.</source>
            <translation>is being saved as 8-bit .jpg.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .tiff gespeichert.</source>
            <translation>is being saved as 16-bit .tiff.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .png gespeichert.</source>
            <translation>is being saved as 16-bit .png.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .jp2 gespeichert.</source>
            <translation>is being saved as 16-bit .jp2.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .ppm gespeichert.</source>
            <translation>is being saved as 16-bit .ppm.</translation>
        </message>
        <message>
            <source>wird als HDR .hdr gespeichert.</source>
            <translation>is being saved as HDR .hdr.</translation>
        </message>
        <message>
            <source>wird als OpenEXR .exr gespeichert.</source>
            <translation>is being saved as OpenEXR .exr.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .tif32 gespeichert.</source>
            <translation>is being saved as 32-bit .tif32.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .pfm gespeichert.</source>
            <translation>is being saved as 32-bit .pfm.</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
            <translation>Not enough memory available for cropping the image.</translation>
        </message>
        <message>
            <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
            <translation>The selected area is smaller than the minimum size. The area will be adjusted</translation>
        </message>
        <message>
            <source>Berechne Post Processing</source>
            <translation>Calculating post-processing</translation>
        </message>
        <message>
            <source>Bilddaten werden gespiegelt</source>
            <translation>Mirroring image data</translation>
        </message>
        <message>
            <source>Bilddaten werden gedreht</source>
            <translation>Rotating image data</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken</source>
            <translation>Print result image</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Nicht genug RAM zum Speichern verfügbar.</source>
            <translation>Not enough RAM available for saving.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Save depth map</translation>
        </message>
        <message>
            <source>Tiefenkarte wird gespeichert</source>
            <translation>Saving the depth map</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Save mask</translation>
        </message>
        <message>
            <source>Maske wird gespeichert</source>
            <translation>Saving the mask</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Load image</translation>
        </message>
        <message>
            <source>Kurvendatei einladen</source>
            <translation>Load curve file</translation>
        </message>
        <message>
            <source>Kuvendatei</source>
            <translation>Curve file</translation>
        </message>
        <message>
            <source>Kurvendatei speichern</source>
            <translation>Save curve file</translation>
        </message>
        <message>
            <source>Kurvendatei überschreiben?</source>
            <translation>Replace the curve file?</translation>
        </message>
        <message>
            <source>Exif-Informationen</source>
            <translation>EXIF information</translation>
        </message>
        <message>
            <source>HDR-Histogramm</source>
            <translation>Histogram</translation>
        </message>
        <message>
            <source>Informationen</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher vorhanden.</source>
            <translation>Not enough memory available.</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Presets</translation>
        </message>
        <message>
            <source>MyProject</source>
            <translation>MyProject</translation>
        </message>
        <message>
            <source>Projekt überschreiben?</source>
            <translation>Replace project?</translation>
        </message>
        <message>
            <source>Projekt überschreiben nicht nöglich</source>
            <translation>Project cannot be overwritten</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht überschrieben werden.</source>
            <translation>Example projects cannot be overwritten.</translation>
        </message>
        <message>
            <source>Undo-Wiederherstellung</source>
            <translation>Undo recovery</translation>
        </message>
        <message>
            <source>Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>The project file %1 already exists. Do you want to replace it?</translation>
        </message>
        <message>
            <source>Bitte nur eine Datei einladen.</source>
            <translation>Please load only one file.</translation>
        </message>
        <message>
            <source>keenframe Einzelbild laden</source>
            <translation>Load keenframe single image</translation>
        </message>
        <message>
            <source>Bildsequenz laden</source>
            <translation>Load image sequence</translation>
        </message>
        <message>
            <source>Projekt nicht gespeichert. Speichern?</source>
            <translation>Project not saved. Save it?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Load project</translation>
        </message>
        <message>
            <source>Projektdateien unvollständig.</source>
            <translation>Project files incomplete.</translation>
        </message>
        <message>
            <source>Projektdateien sind nicht kompatibel.</source>
            <translation>Project files are not compatible.</translation>
        </message>
        <message>
            <source>HDR Algorithmen</source>
            <translation>HDR algorithms</translation>
        </message>
        <message>
            <source>Expertenmodus</source>
            <translation>Expert mode</translation>
        </message>
        <message>
            <source>Bilddaten werden zugeschnitten</source>
            <translation>Cropping the image data</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen...</source>
            <translation>Create exposure series...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren...</source>
            <translation>Export exposure series...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Export exposure series</translation>
        </message>
        <message>
            <source>Dateien überschreiben?</source>
            <translation>Replace files?</translation>
        </message>
        <message>
            <source>Folgende Dateien existieren bereits und werden ersetzt:</source>
            <translation>These files exist already and will be replaced:</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird erzeugt.</source>
            <translation>Creating the exposure series.</translation>
        </message>
        <message>
            <source>Automatisch öffnen</source>
            <translation>Open automatically</translation>
        </message>
        <message>
            <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
            <translation>Open the new exposure series in your external editor?</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird exportiert.</source>
            <translation>Exporting the exposure series.</translation>
        </message>
        <message>
            <source>Video speichern</source>
            <translation>Save video</translation>
        </message>
        <message>
            <source>Video überschreiben?</source>
            <translation>Replace video?</translation>
        </message>
        <message>
            <source>Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>The file %1 exists already. Do you want to replace it?</translation>
        </message>
        <message>
            <source>Dieses Addon ist nicht kompatibel zu</source>
            <translation>This add-on is not compatible with</translation>
        </message>
        <message>
            <source>Dieses Addon benötigt mindestens die Programmversion</source>
            <translation>This add-on needs at least program version</translation>
        </message>
        <message>
            <source>Ihre Programmversion ist</source>
            <translation>Your program version is</translation>
        </message>
        <message>
            <source>Addon importiert</source>
            <translation>Add-on imported</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich importiert.</source>
            <translation>The add-on was imported successfully.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich:</source>
            <translation>RESTART required:</translation>
        </message>
        <message>
            <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
            <translation>To use the add-on, please close the program and start it again.</translation>
        </message>
        <message>
            <source>Es konnten keine importierten Addons gefunden werden.</source>
            <translation>No imported add-ons were found.</translation>
        </message>
        <message>
            <source>Addon</source>
            <translation>Add-on</translation>
        </message>
        <message>
            <source>aktiv</source>
            <translation>active</translation>
        </message>
        <message>
            <source>deaktiviert</source>
            <translation>deactivated</translation>
        </message>
        <message>
            <source>erfordert</source>
            <translation>requires</translation>
        </message>
        <message>
            <source>veränderte Dateien wurden festgestellt.</source>
            <translation>changed files were found.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich</source>
            <translation>RESTART required</translation>
        </message>
        <message>
            <source>Aktivierung</source>
            <translation>activation</translation>
        </message>
        <message>
            <source>Deaktivierung</source>
            <translation>deactivation</translation>
        </message>
        <message>
            <source>Addon Information</source>
            <translation>Add-on information</translation>
        </message>
        <message>
            <source>Wollen Sie das Addon wirklich entfernen?</source>
            <translation>Do you really want to remove the add-on?</translation>
        </message>
        <message>
            <source>Addon entfernt</source>
            <translation>Add-on removed</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich entfernt.</source>
            <translation>The add-on was removed successfully.</translation>
        </message>
        <message>
            <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
            <translation>This change takes effect at the next start of the program.</translation>
        </message>
        <message>
            <source>UpdatepageURL KEENFRAME NORMAL</source>
            <translation>https://www.keenframe.example/updates/</translation>
        </message>
        <message>
            <source>Homepage URL</source>
            <translation>CODE_HOMEPAGEURL</translation>
        </message>
        <message>
            <source>UpdatePage URL</source>
            <translation>CODE_UPDATEPAGEURL</translation>
        </message>
        <message>
            <source>Neuigkeiten</source>
            <translation>News</translation>
        </message>
        <message>
            <source>Update-Information</source>
            <translation>Update information</translation>
        </message>
        <message>
            <source>Eine neue Version ist verfügbar</source>
            <translation>A new version is available</translation>
        </message>
        <message>
            <source>Zum Download bitte den Link anklicken</source>
            <translation>Please click the link to download it</translation>
        </message>
        <message>
            <source>Export nicht möglich</source>
            <translation>Export not possible</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht exportiert werden.</source>
            <translation>Example projects cannot be exported.</translation>
        </message>
        <message>
            <source>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</source>
            <translation>The filter plug-in named no place for the result image. The image was not handed over.</translation>
        </message>
        <message>
            <source>Der Ordner des Originalbildes ist nicht bekannt.</source>
            <translation>The folder of the original image is not known.</translation>
        </message>
        <message>
            <source>Der Exportordner %1 kann nicht sicher verwendet werden.</source>
            <translation>The export folder %1 cannot be used safely.</translation>
        </message>
        <message>
            <source>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</source>
            <translation>The result image could not be written. The filter plug-in has not received an image yet.</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Choose a folder</translation>
        </message>
        <message>
            <source>Erstellt mit</source>
            <translation>Created with</translation>
        </message>
        <message>
            <source>DARKframes auswählen</source>
            <translation>Choose DARK frames</translation>
        </message>
        <message>
            <source>FLATframes auswählen</source>
            <translation>Choose FLAT frames</translation>
        </message>
        <message>
            <source>LIGHTframes auswählen</source>
            <translation>Choose LIGHT frames</translation>
        </message>
        <message>
            <source>Masterdark</source>
            <translation>Masterdark</translation>
        </message>
        <message>
            <source>Masterflat</source>
            <translation>Masterflat</translation>
        </message>
        <message>
            <source>Masterlight</source>
            <translation>Masterlight</translation>
        </message>
        <message>
            <source>gestapeltes Bild speichern</source>
            <translation>Save stacked image</translation>
        </message>
        <message>
            <source>Gestapeltes Bild einladen</source>
            <translation>Load stacked image</translation>
        </message>
        <message>
            <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
            <translation>Do you want to load the stacked result image?</translation>
        </message>
        <message>
            <source>Bild überschreiben?</source>
            <translation>Replace the image?</translation>
        </message>
        <message>
            <source>Webseite öffnen</source>
            <translation>Open web page</translation>
        </message>
        <message>
            <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser eingerichtet?</source>
            <translation>The page %1 could not be opened. Is a web browser set up?</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
            <translation>Not enough memory for the stacked result image</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für die Bildverrechnung</source>
            <translation>Not enough memory for combining the images</translation>
        </message>
        <message>
            <source>fehlt im Addon-Paket</source>
            <translation>missing from the add-on package</translation>
        </message>
        <message>
            <source>keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)</source>
            <translation>not an ordinary file (link, pipe or device)</translation>
        </message>
        <message>
            <source>liegt außerhalb des Addon-Pakets</source>
            <translation>lies outside the add-on package</translation>
        </message>
        <message>
            <source>zu groß</source>
            <translation>too large</translation>
        </message>
        <message>
            <source>XML zu tief verschachtelt oder zu umfangreich</source>
            <translation>XML nested too deeply or too large</translation>
        </message>
        <message>
            <source>am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei</source>
            <translation>a link or something other than an ordinary file is in its place in the add-on folder</translation>
        </message>
        <message>
            <source>konnte nicht kopiert werden</source>
            <translation>could not be copied</translation>
        </message>
        <message>
            <source>Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:</source>
            <translation>The add-on was imported, but these files were not taken over:</translation>
        </message>
        <message>
            <source>und %1 weitere</source>
            <translation>and %1 more</translation>
        </message>
        <message>
            <source>Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start nicht aktiviert.</source>
            <translation>The add-on's file list could not be written; the add-on will not be activated at the next start.</translation>
        </message>
        <message>
            <source>Farbprofil (ICC)</source>
            <translation>Colour profile (ICC)</translation>
        </message>
        <message>
            <source>Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.</source>
            <translation>The picture was saved, but without these metadata of the source: %1.</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer Einstellung berechnet es neu.</source>
            <translation>Calculation stopped: the picture still shows the previous state. %1 or the next change of a setting computes it anew.</translation>
        </message>
    </context>
    <context>
        <name>HDROperatorDockWidget</name>
        <message>
            <source>HDR Presets</source>
            <translation>HDR presets</translation>
        </message>
        <message>
            <source>tooltip HDRPreset Groupbox</source>
            <translation>Choose how the exposures are merged into one picture: each preset sets the merge method and its fine-tuning.</translation>
        </message>
        <message>
            <source>tooltip HDRSmoothing Groupbox</source>
            <translation>How softly the merge blends between the exposures.</translation>
        </message>
        <message>
            <source>HDROperatorDockWidget keenframe</source>
            <translation>&lt;h3&gt;HDR algorithms&lt;/h3&gt;&lt;p&gt;Choose the method that merges the exposure series into one picture. The presets combine a method with settings for sharp or soft transitions.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smoothing</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>sharp</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>soft</translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Export -&gt; Lightroom</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Export -&gt; Photoshop</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Export -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Finish and send the result back to Lightroom.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Finish and send the result back to Photoshop.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Finish and send the result back to Photoshop Elements.</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Cancel the hand-off and close without sending a result.</translation>
        </message>
        <message>
            <source>HDR Methode</source>
            <translation>HDR method</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Groupbox</source>
            <translation>How the exposures are fused.</translation>
        </message>
        <message>
            <source>tooltip 32-Bit HDR</source>
            <translation>Discrete fusion (32 bit).</translation>
        </message>
        <message>
            <source>tooltip 64-Bit ultra HDR</source>
            <translation>Integral fusion (64 bit, ultra HDR).</translation>
        </message>
        <message>
            <source>Szenario</source>
            <translation>Scenario</translation>
        </message>
        <message>
            <source>Metrik: Tageslicht</source>
            <translation>Metric: daylight</translation>
        </message>
        <message>
            <source>Metrik: Landschaft</source>
            <translation>Metric: landscape</translation>
        </message>
        <message>
            <source>Metrik: blaue Stunde</source>
            <translation>Metric: blue hour</translation>
        </message>
        <message>
            <source>Metrik: Architektur</source>
            <translation>Metric: architecture</translation>
        </message>
        <message>
            <source>Metrik: Innenraum</source>
            <translation>Metric: interior</translation>
        </message>
        <message>
            <source>Metrik: Nachtaufnahme</source>
            <translation>Metric: night shot</translation>
        </message>
        <message>
            <source>Metrik: Innen &amp; Außen</source>
            <translation>Metric: inside &amp; outside</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Metric Combobox</source>
            <translation>The kind of scene the integral fusion is tuned for.</translation>
        </message>
        <message>
            <source>Diskrete Fusion (standard)</source>
            <translation>Discrete fusion (standard)</translation>
        </message>
        <message>
            <source>Integrale Fusion (Ultra HDR)</source>
            <translation>Integral fusion (ultra HDR)</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Combobox</source>
            <translation>The fusion method.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>De-ghosting</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Removes ghosts of things that moved between the exposures.</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>use local MTB</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Detect movement locally, tuned to the kind of subject.</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Landscape/sky</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Streets/buildings</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>People/animals</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Sports cars/fire</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>The kind of subject that moved.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>How strongly the ghost correction is blended in.</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>How sharply moving areas are told apart.</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>The exposures are frames of a panorama.</translation>
        </message>
        <message>
            <source>Tiefenkarte</source>
            <translation>Depth map</translation>
        </message>
        <message>
            <source>Tiefenkarte invertieren</source>
            <translation>Invert depth map</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte invertieren checkbox</source>
            <translation>Swap near and far in the depth map.</translation>
        </message>
        <message>
            <source>Depthmap Glättung</source>
            <translation>Depth map smoothing</translation>
        </message>
        <message>
            <source>Tooltip Depthmap Smooth Slider</source>
            <translation>How much the depth map is smoothed.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Save depth map</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte speichern button</source>
            <translation>Save the series' depth map as a picture.</translation>
        </message>
        <message>
            <source>HDR-Dynamik</source>
            <translation>HDR dynamics</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compression</translation>
        </message>
        <message>
            <source>HDR Dynamik Slider Tooltip</source>
            <translation>Compresses or expands the dynamic range of the merged picture.</translation>
        </message>
        <message>
            <source>Hochkontrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>Optimal</source>
            <translation>Optimal</translation>
        </message>
        <message>
            <source>Komprimiert</source>
            <translation>Compressed</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Hochkontrast Button</source>
            <translation>Set the dynamics for high contrast from the picture.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Optimal Button</source>
            <translation>Set balanced dynamics from the picture.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Komprimiert Button</source>
            <translation>Set compressed dynamics from the picture.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik Label Tooltip</source>
            <translation>The tone curve the dynamics setting applies.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik anzeige</source>
            <translation>The dynamic range of the merged picture.</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur aktivieren?</source>
            <translation>Switch on automatic de-ghosting?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
            <translation>Really delete the current weights and switch on automatic de-ghosting?</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur deaktivieren?</source>
            <translation>Switch off automatic de-ghosting?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
            <translation>Really delete the current weights and switch off de-ghosting?</translation>
        </message>
        <message>
            <source>HDR-Dynamik Optimierung</source>
            <translation>HDR dynamics optimisation</translation>
        </message>
        <message>
            <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
            <translation>It is recommended to optimise the HDR dynamics in preview mode. Switch it on for the time being?</translation>
        </message>
        <message>
            <source>Dynamik: nur im Vollbild-Modus</source>
            <translation>Dynamics: only in full-size mode</translation>
        </message>
        <message>
            <source>Dynamik:</source>
            <translation>Dynamics:</translation>
        </message>
        <message>
            <source>individuell</source>
            <translation>custom</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>sehr weich</source>
            <translation>very soft</translation>
        </message>
        <message>
            <source>HDR Preset Durchschintt</source>
            <translation>Average</translation>
        </message>
        <message>
            <source>HDR Preset Entropie scharf</source>
            <translation>Entropy sharp</translation>
        </message>
        <message>
            <source>HDR Preset Entropie normal</source>
            <translation>Entropy normal</translation>
        </message>
        <message>
            <source>HDR Preset Entropie weich</source>
            <translation>Entropy soft</translation>
        </message>
        <message>
            <source>HDR Preset Entropie sehr weich</source>
            <translation>Entropy very soft</translation>
        </message>
        <message>
            <source>HDR Preset LumDist scharf</source>
            <translation>Luminance distance sharp</translation>
        </message>
        <message>
            <source>HDR Preset LumDist normal</source>
            <translation>Luminance distance normal</translation>
        </message>
        <message>
            <source>HDR Preset LumDist weich</source>
            <translation>Luminance distance soft</translation>
        </message>
        <message>
            <source>HDR Preset LumDist sehr weich</source>
            <translation>Luminance distance very soft</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix scharf</source>
            <translation>Colour mix sharp</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix weich</source>
            <translation>Colour mix soft</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix sehr weich</source>
            <translation>Colour mix very soft</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr scharf</source>
            <translation>Luminance entropy sharp</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr weich</source>
            <translation>Luminance entropy soft</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr sehr weich</source>
            <translation>Luminance entropy very soft</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB scharf</source>
            <translation>Luminance RGB sharp</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB weich</source>
            <translation>Luminance RGB soft</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB sehr weich</source>
            <translation>Luminance RGB very soft</translation>
        </message>
        <message>
            <source>HDR Preset linLum scharf</source>
            <translation>Linear luminance sharp</translation>
        </message>
        <message>
            <source>HDR Preset linLum weich</source>
            <translation>Linear luminance soft</translation>
        </message>
        <message>
            <source>HDR Preset linLum sehr weich</source>
            <translation>Linear luminance very soft</translation>
        </message>
        <message>
            <source>HDR Preset logLum scharf</source>
            <translation>Log luminance sharp</translation>
        </message>
        <message>
            <source>HDR Preset logLum weich</source>
            <translation>Log luminance soft</translation>
        </message>
        <message>
            <source>HDR Preset logLum sehr weich</source>
            <translation>Log luminance very soft</translation>
        </message>
        <message>
            <source>HDR Preset quadLum scharf</source>
            <translation>Quadratic luminance sharp</translation>
        </message>
        <message>
            <source>HDR Preset quadLum weich</source>
            <translation>Quadratic luminance soft</translation>
        </message>
        <message>
            <source>HDR Preset quadLum sehr weich</source>
            <translation>Quadratic luminance very soft</translation>
        </message>
        <message>
            <source>HDR Preset Sat scharf</source>
            <translation>Saturation sharp</translation>
        </message>
        <message>
            <source>HDR Preset Sat weich</source>
            <translation>Saturation soft</translation>
        </message>
        <message>
            <source>HDR Preset Sat sehr weich</source>
            <translation>Saturation very soft</translation>
        </message>
        <message>
            <source>HDR Preset absDist scharf</source>
            <translation>Absolute distance sharp</translation>
        </message>
        <message>
            <source>HDR Preset absDist normal</source>
            <translation>Absolute distance normal</translation>
        </message>
        <message>
            <source>HDR Preset absDist weich</source>
            <translation>Absolute distance soft</translation>
        </message>
        <message>
            <source>HDR Preset absDist sehr weich</source>
            <translation>Absolute distance very soft</translation>
        </message>
        <message>
            <source>HDR Preset Detail scharf</source>
            <translation>Detail sharp</translation>
        </message>
        <message>
            <source>HDR Preset Detail weich</source>
            <translation>Detail soft</translation>
        </message>
        <message>
            <source>HDR Preset Detail sehr weich</source>
            <translation>Detail very soft</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail scharf</source>
            <translation>RGB detail sharp</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail weich</source>
            <translation>RGB detail soft</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail sehr weich</source>
            <translation>RGB detail very soft</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist scharf</source>
            <translation>RGB absolute distance sharp</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist normal</source>
            <translation>RGB absolute distance normal</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist weich</source>
            <translation>RGB absolute distance soft</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist sehr weich</source>
            <translation>RGB absolute distance very soft</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie scharf</source>
            <translation>Maximum entropy sharp</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie normal</source>
            <translation>Maximum entropy normal</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie weich</source>
            <translation>Maximum entropy soft</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie sehr weich</source>
            <translation>Maximum entropy very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE scharf</source>
            <translation>Focus stack MSE sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE weich</source>
            <translation>Focus stack MSE soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE sehr weich</source>
            <translation>Focus stack MSE very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE scharf</source>
            <translation>Focus stack MCE sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE weich</source>
            <translation>Focus stack MCE soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE sehr weich</source>
            <translation>Focus stack MCE very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE scharf</source>
            <translation>Focus stack PMSE sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE weich</source>
            <translation>Focus stack PMSE soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE sehr weich</source>
            <translation>Focus stack PMSE very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE scharf</source>
            <translation>Focus stack PMCE sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE weich</source>
            <translation>Focus stack PMCE soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE sehr weich</source>
            <translation>Focus stack PMCE very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB scharf</source>
            <translation>Focus stack RGB sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB weich</source>
            <translation>Focus stack RGB soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB sehr weich</source>
            <translation>Focus stack RGB very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar scharf</source>
            <translation>Focus stack variance sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar weich</source>
            <translation>Focus stack variance soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar sehr weich</source>
            <translation>Focus stack variance very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin scharf</source>
            <translation>Focus stack linear sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin weich</source>
            <translation>Focus stack linear soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin sehr weich</source>
            <translation>Focus stack linear very soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum scharf</source>
            <translation>Focus stack luminance sharp</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum weich</source>
            <translation>Focus stack luminance soft</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum sehr weich</source>
            <translation>Focus stack luminance very soft</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian scharf</source>
            <translation>Remove detail (median) sharp</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian normal</source>
            <translation>Remove detail (median) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian weich</source>
            <translation>Remove detail (median) soft</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM scharf</source>
            <translation>Reveal detail (luminance) sharp</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM normal</source>
            <translation>Reveal detail (luminance) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM weich</source>
            <translation>Reveal detail (luminance) soft</translation>
        </message>
    </context>
    <context>
        <name>HDROperators.xml</name>
        <message>
            <source>Durchschnitt</source>
            <translation>Average</translation>
        </message>
        <message>
            <source>Entropie</source>
            <translation>Entropy</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radius</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>Halo-Anpassung</source>
            <translation>Halo adjustment</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>slight</translation>
        </message>
        <message>
            <source>Entrauschung</source>
            <translation>Noise reduction</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>sharp</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>soft</translation>
        </message>
        <message>
            <source>Nacht-Tag</source>
            <translation>Night-day</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Night</translation>
        </message>
        <message>
            <source>Tag</source>
            <translation>Day</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smoothing</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>hard</translation>
        </message>
        <message>
            <source>tooltip Radius</source>
            <translation>Reach of the merge around each pixel.</translation>
        </message>
        <message>
            <source>tooltip Halo Anpassung</source>
            <translation>Reduces halos along strong edges.</translation>
        </message>
        <message>
            <source>tooltip Entrauschung</source>
            <translation>How much noise of the dark exposures is suppressed.</translation>
        </message>
        <message>
            <source>tooltip Nacht-Tag</source>
            <translation>Shifts the weighting towards the dark or the bright exposures.</translation>
        </message>
        <message>
            <source>tooltip Glättung</source>
            <translation>How softly the weights change across the picture.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDRaverage</source>
            <translation>Average: every exposure counts by its weight; calm and natural.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelFastHDRentropy</source>
            <translation>Entropy: each area takes the exposure with the most detail; crisp and rich in contrast.</translation>
        </message>
    </context>
    <context>
        <name>HDROptionsWindow</name>
        <message>
            <source>Qualität</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>Warnung CalcOptions</source>
            <translation>These settings change how every calculation runs. Higher values take noticeably longer.</translation>
        </message>
        <message>
            <source>Berechnungsqualität</source>
            <translation>Calculation quality</translation>
        </message>
        <message>
            <source>minimal</source>
            <translation>minimal</translation>
        </message>
        <message>
            <source>maximal</source>
            <translation>maximal</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>m_pQualitySlider</source>
            <translation>Quality of the calculation: higher values sample more points and take longer.</translation>
        </message>
        <message>
            <source>Superquadrik</source>
            <translation>Superquadric</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>small</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>large</translation>
        </message>
        <message>
            <source>m_pSuperquadricSlider</source>
            <translation>Shape of the sampling area, from a diamond to a square.</translation>
        </message>
        <message>
            <source>m_pQualityLabel</source>
            <translation>Sampling area of the current quality and shape.</translation>
        </message>
        <message>
            <source>Abtastrate</source>
            <translation>Sampling rate</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>low</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>ultra</source>
            <translation>ultra</translation>
        </message>
        <message>
            <source>extrem</source>
            <translation>extreme</translation>
        </message>
        <message>
            <source>ultimativ</source>
            <translation>ultimate</translation>
        </message>
        <message>
            <source>Tooltip Abtastrate low</source>
            <translation>Density of the sampling: higher rates give finer results and take longer.</translation>
        </message>
        <message>
            <source>HDR Optionen</source>
            <translation>HDR options</translation>
        </message>
        <message>
            <source>Glättungsmodus</source>
            <translation>Smoothing mode</translation>
        </message>
        <message>
            <source>Linear</source>
            <translation>Linear</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>Bilinear</translation>
        </message>
        <message>
            <source>Trilinear</source>
            <translation>Trilinear</translation>
        </message>
        <message>
            <source>Quadlinear</source>
            <translation>Quadlinear</translation>
        </message>
        <message>
            <source>m_pBlurModeComboBox</source>
            <translation>How the merged image is smoothed between its sampling points.</translation>
        </message>
        <message>
            <source>Belichtungskurve</source>
            <translation>Exposure curve</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dark</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>bright</translation>
        </message>
        <message>
            <source>m_pOptimizeSlider</source>
            <translation>Brightness curve of the merged image: to the left darker, to the right brighter.</translation>
        </message>
        <message>
            <source>m_pOptimizeLabel</source>
            <translation>The exposure curve of the current setting.</translation>
        </message>
        <message>
            <source>Tonemapping Optionen</source>
            <translation>Tone mapping options</translation>
        </message>
        <message>
            <source>Iterationen</source>
            <translation>Iterations</translation>
        </message>
        <message>
            <source>keine</source>
            <translation>none</translation>
        </message>
        <message>
            <source>Tooltip Options m_pTM3dRSlider</source>
            <translation>Number of 3D sharpening rounds after a tone-mapping operator.</translation>
        </message>
        <message>
            <source>Luminanzkonvertierung</source>
            <translation>Luminance conversion</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Presets</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>User</translation>
        </message>
        <message>
            <source>SDTV</source>
            <translation>SDTV</translation>
        </message>
        <message>
            <source>HDTV</source>
            <translation>HDTV</translation>
        </message>
        <message>
            <source>m_pLuminancePresetsComboBox</source>
            <translation>Weights of red, green and blue in the brightness of a pixel.</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Red</translation>
        </message>
        <message>
            <source>m_pLuminanceRSlider</source>
            <translation>Share of red in the brightness.</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Green</translation>
        </message>
        <message>
            <source>m_pLuminanceGSlider</source>
            <translation>Share of green in the brightness.</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Blue</translation>
        </message>
        <message>
            <source>m_pLuminanceBSlider</source>
            <translation>Share of blue in the brightness.</translation>
        </message>
        <message>
            <source>m_pLuminanceColorLabel</source>
            <translation>All colours of the colour wheel.</translation>
        </message>
        <message>
            <source>m_pLuminanceGrayLabel</source>
            <translation>The colour wheel as brightness under the current weights.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 5</source>
            <translation>Caution: sampling density level 5 makes every calculation very slow.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 6</source>
            <translation>Caution: sampling density level 6 makes every calculation extremely slow.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>Bildbearbeiter</source>
            <translation>Image editor</translation>
        </message>
        <message>
            <source>Bildbearbeiter CS6</source>
            <translation>Image editor CS6</translation>
        </message>
        <message>
            <source>Bildbearbeiter LR4</source>
            <translation>Image editor LR4</translation>
        </message>
        <message>
            <source>Bildbearbeiter ELE11</source>
            <translation>Image editor ELE11</translation>
        </message>
        <message>
            <source>Programm</source>
            <translation>Program</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Speicherformate</source>
            <translation>File formats</translation>
        </message>
        <message>
            <source>Automatiken</source>
            <translation>Automatics</translation>
        </message>
        <message>
            <source>Standardpfade</source>
            <translation>Default folders</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Projects</translation>
        </message>
        <message>
            <source>Belichtungsreihen</source>
            <translation>Exposure series</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Single images</translation>
        </message>
        <message>
            <source>Ergebnisbilder</source>
            <translation>Result images</translation>
        </message>
        <message>
            <source>PATH_PROJECTS</source>
            <translation>Folder in which project files are opened and saved first.</translation>
        </message>
        <message>
            <source>PATH_SERIES</source>
            <translation>Folder in which exposure series are looked for first.</translation>
        </message>
        <message>
            <source>PATH_SINGLE</source>
            <translation>Folder in which images are opened first.</translation>
        </message>
        <message>
            <source>PATH_RESULTS</source>
            <translation>Folder into which result images, videos and exports are saved first.</translation>
        </message>
        <message>
            <source>PATH_PRESETS</source>
            <translation>Folder for the import and export of presets and curves.</translation>
        </message>
        <message>
            <source>Pfad auswählen</source>
            <translation>Choose folder</translation>
        </message>
        <message>
            <source>Gamma Optionen</source>
            <translation>Gamma options</translation>
        </message>
        <message>
            <source>HDR Gamma-Wert</source>
            <translation>HDR gamma value</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma Wert</source>
            <translation>Gamma applied when an image is saved in a floating-point format.</translation>
        </message>
        <message>
            <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
            <translation>Used for floating-point image formats only.</translation>
        </message>
        <message>
            <source>HDR-Gamma in der Bildanzeige</source>
            <translation>HDR gamma in the image display</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma View</source>
            <translation>Shows the image with the HDR gamma applied.</translation>
        </message>
        <message>
            <source>Sprache</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>Anzeigesprache</source>
            <translation>Display language</translation>
        </message>
        <message>
            <source>Deutsch</source>
            <translation>Deutsch</translation>
        </message>
        <message>
            <source>English GB</source>
            <translation>English GB</translation>
        </message>
        <message>
            <source>English US</source>
            <translation>English US</translation>
        </message>
        <message>
            <source>French</source>
            <translation>Français</translation>
        </message>
        <message>
            <source>Italian</source>
            <translation>Italiano</translation>
        </message>
        <message>
            <source>Espanol</source>
            <translation>Español</translation>
        </message>
        <message>
            <source>Erfordert einen Neustart des Programms.</source>
            <translation>Takes effect after a restart of the program.</translation>
        </message>
        <message>
            <source>GPU Beschleunigung</source>
            <translation>GPU acceleration</translation>
        </message>
        <message>
            <source>OpenCL verwenden</source>
            <translation>Use OpenCL</translation>
        </message>
        <message>
            <source>OpenCL aktivieren/deaktivieren</source>
            <translation>Switches the calculation on the graphics card (OpenCL) on or off.</translation>
        </message>
        <message>
            <source>OpenCL nicht verfügbar</source>
            <translation>OpenCL not available</translation>
        </message>
        <message>
            <source>Groupbox ToolTips</source>
            <translation>Tool tips</translation>
        </message>
        <message>
            <source>Tooltips aktivieren</source>
            <translation>Show tool tips</translation>
        </message>
        <message>
            <source>ToolTips aktivieren/deaktivieren</source>
            <translation>Shows or hides these explanations over the controls.</translation>
        </message>
        <message>
            <source>Fortschrittsanzeige</source>
            <translation>Progress display</translation>
        </message>
        <message>
            <source>Fortschrittsbalken:</source>
            <translation>Progress bar:</translation>
        </message>
        <message>
            <source>tooltip ProgressBar ComboBox</source>
            <translation>When the progress window of a long calculation appears.</translation>
        </message>
        <message>
            <source>ProgressBar Nie</source>
            <translation>Never</translation>
        </message>
        <message>
            <source>ProgressBar nach 1/2 Sekunden</source>
            <translation>After half a second</translation>
        </message>
        <message>
            <source>ProgressBar nach 1 Sekunden</source>
            <translation>After one second</translation>
        </message>
        <message>
            <source>ProgressBar Immer</source>
            <translation>Always</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compression</translation>
        </message>
        <message>
            <source>Stufe</source>
            <translation>Level</translation>
        </message>
        <message>
            <source>aus</source>
            <translation>off</translation>
        </message>
        <message>
            <source>Tooltip Projektkompression</source>
            <translation>Compression of the image data in projects and undo points: higher levels make smaller files and take longer.</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Undo-Speicherung</source>
            <translation>Undo storage</translation>
        </message>
        <message>
            <source>Undo Stufen in Projekten speichern</source>
            <translation>Save undo levels in projects</translation>
        </message>
        <message>
            <source>Tooltip Undo in Projekten speichern</source>
            <translation>Keeps the undo levels when a project is saved.</translation>
        </message>
        <message>
            <source>maximale Undo-Stufen</source>
            <translation>Maximum undo levels</translation>
        </message>
        <message>
            <source>beliebig</source>
            <translation>any</translation>
        </message>
        <message>
            <source>tooltip m_pUndoMaxAmount</source>
            <translation>How many undo points are kept at most.</translation>
        </message>
        <message>
            <source>minimal freier Speicherplatz</source>
            <translation>Minimum free disk space</translation>
        </message>
        <message>
            <source> GB</source>
            <translation> GB</translation>
        </message>
        <message>
            <source>Tooltip UndoSafetySpeicherplatz</source>
            <translation>Undo points are only written while at least this much disk space stays free.</translation>
        </message>
        <message>
            <source>Groupbox Previewgröße</source>
            <translation>Preview size</translation>
        </message>
        <message>
            <source>Previewgröße</source>
            <translation>Preview size</translation>
        </message>
        <message>
            <source>1:1 Pixel</source>
            <translation>1:1 pixels</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>fast</translation>
        </message>
        <message>
            <source>Tooltip 1:1 Pixel</source>
            <translation>Calculates the preview at the full image size.</translation>
        </message>
        <message>
            <source>Tooltip Schnell</source>
            <translation>Calculates the preview at a reduced size for speed.</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapixels</translation>
        </message>
        <message>
            <source>Tooltip HDR Preview Size</source>
            <translation>Size of the preview image in megapixels.</translation>
        </message>
        <message>
            <source>Externe Programme</source>
            <translation>External programs</translation>
        </message>
        <message>
            <source>Exportformat:</source>
            <translation>Export format:</translation>
        </message>
        <message>
            <source>TIF 8-Bit (*.tif)</source>
            <translation>TIF 8-bit (*.tif)</translation>
        </message>
        <message>
            <source>Jpeg 8-Bit (*.jpg)</source>
            <translation>JPEG 8-bit (*.jpg)</translation>
        </message>
        <message>
            <source>TIFF 16-Bit (*.tiff)</source>
            <translation>TIFF 16-bit (*.tiff)</translation>
        </message>
        <message>
            <source>tooltip Exportformat</source>
            <translation>File format of images handed to another program.</translation>
        </message>
        <message>
            <source>Exportdateien im Originalpfad speichern</source>
            <translation>Save export files in the original folder</translation>
        </message>
        <message>
            <source>Tooltip im Originalpfad speichern</source>
            <translation>Writes exported images next to the source image, named with the prefix and suffix below.</translation>
        </message>
        <message>
            <source>Datei-Prefix:</source>
            <translation>File prefix:</translation>
        </message>
        <message>
            <source>Prefix eingeben</source>
            <translation>Text put in front of the file name. Letters, digits, blanks and - + ( ) _ # only.</translation>
        </message>
        <message>
            <source>Datei-Suffix:</source>
            <translation>File suffix:</translation>
        </message>
        <message>
            <source>Suffix eingeben</source>
            <translation>Text put after the file name. Letters, digits, blanks and - + ( ) _ # only.</translation>
        </message>
        <message>
            <source>Suffix Extend on FileExist</source>
            <translation>Resulting file name. When the file exists already, a number is added.</translation>
        </message>
        <message>
            <source>EXTERNAL_EDITOR</source>
            <translation>Program file of the image editor that images are sent to.</translation>
        </message>
        <message>
            <source>Programm auswählen</source>
            <translation>Choose program</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>kleine Datei</source>
            <translation>small file</translation>
        </message>
        <message>
            <source>Tooltip jpg qualität</source>
            <translation>Quality of saved JPEG files: lower values make smaller files.</translation>
        </message>
        <message>
            <source>Optimiertes Jpeg</source>
            <translation>Optimised JPEG</translation>
        </message>
        <message>
            <source>Tooltip Jpeg optimize</source>
            <translation>Optimises the coding tables for slightly smaller files.</translation>
        </message>
        <message>
            <source>Progressive Jpeg speichern</source>
            <translation>Save progressive JPEG</translation>
        </message>
        <message>
            <source>Tooltip Jpeg progressive</source>
            <translation>Saves JPEG files that build up in several passes while loading.</translation>
        </message>
        <message>
            <source>Tiff</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>nicht komprimiert</source>
            <translation>uncompressed</translation>
        </message>
        <message>
            <source>Packbits</source>
            <translation>PackBits</translation>
        </message>
        <message>
            <source>Deflate</source>
            <translation>Deflate</translation>
        </message>
        <message>
            <source>LZW</source>
            <translation>LZW</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Tif Compression Type</source>
            <translation>Lossless compression of saved TIFF files.</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>png compress schnell</source>
            <translation>fast</translation>
        </message>
        <message>
            <source>png compress normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>png compress maximal</source>
            <translation>maximum</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Png Compression Type</source>
            <translation>Lossless compression of saved PNG files: stronger levels take longer.</translation>
        </message>
        <message>
            <source>Interlaced</source>
            <translation>Interlaced</translation>
        </message>
        <message>
            <source>Tooltip png interlace</source>
            <translation>Saves PNG files that build up in several passes while loading.</translation>
        </message>
        <message>
            <source>Primäre Anzeige</source>
            <translation>Primary display</translation>
        </message>
        <message>
            <source>Erste Bildanzeige:</source>
            <translation>First image display:</translation>
        </message>
        <message>
            <source>HDR-Bild</source>
            <translation>HDR image</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping / post-processing</translation>
        </message>
        <message>
            <source>Tooltip AutoFirstImage ComboBox</source>
            <translation>Which image is shown first after loading.</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen</source>
            <translation>Safety questions</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen immer anzeigen</source>
            <translation>Always ask before destructive commands</translation>
        </message>
        <message>
            <source>Tooltip Sicherheitsabfragen CheckBox</source>
            <translation>Asks for confirmation before anything is deleted or reset.</translation>
        </message>
        <message>
            <source>automatische Undo-Punkte</source>
            <translation>Automatic undo points</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
            <translation>Automatic undo point before the RAW development</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoRAW CheckBox</source>
            <translation>Sets an undo point before the RAW development opens.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
            <translation>Automatic undo point before the HDR painter</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoHDRpaint CheckBox</source>
            <translation>Sets an undo point before the HDR painter opens.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
            <translation>Automatic undo point before the sensor defect correction</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoStencil CheckBox</source>
            <translation>Sets an undo point before the scratch and sensor defect correction opens.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
            <translation>Automatic undo point before selective painting</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
            <translation>Sets an undo point before selective painting starts.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Image preparation</translation>
        </message>
        <message>
            <source>Bildvorbereitung bei Import anzeigen</source>
            <translation>Show the image preparation on import</translation>
        </message>
        <message>
            <source>Tooltip BildvorbereitungImport CheckBox</source>
            <translation>Shows the RAW development before images from the command line are loaded.</translation>
        </message>
        <message>
            <source>Bildspeicherung</source>
            <translation>Saving images</translation>
        </message>
        <message>
            <source>Beim Speichern CropWindow anzeigen</source>
            <translation>Show the crop window when saving</translation>
        </message>
        <message>
            <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
            <translation>Lets you crop and caption the image before it is saved.</translation>
        </message>
        <message>
            <source>Bilddatenbrowser / Stapelverarbeitung</source>
            <translation>Image browser / batch processing</translation>
        </message>
        <message>
            <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
            <translation>Start the image browser with the folder used last</translation>
        </message>
        <message>
            <source>Tooltip BatchAutoLoad CheckBox</source>
            <translation>Loads the folder used last when the image browser opens.</translation>
        </message>
        <message>
            <source>im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren</source>
            <translation>Switch on 'include subfolders' in the image browser / batch processing</translation>
        </message>
        <message>
            <source>Tooltip BatchRecursive CheckBox</source>
            <translation>The image browser and batch processing also read the subfolders.</translation>
        </message>
        <message>
            <source>Einstellungen auf Standardwerte zurücksetzen</source>
            <translation>Resets the settings of this page to their defaults.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen Bestätigen</source>
            <translation>Applies the settings and closes the window.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Einstellungen Abbrechen</source>
            <translation>Closes the window and restores the stored settings.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Einstellungen Übernehmen</source>
            <translation>Applies the settings and keeps the window open.</translation>
        </message>
        <message>
            <source>HDROptionsWindow Fileformat</source>
            <translation>&lt;h3&gt;File formats&lt;/h3&gt;&lt;p&gt;The &lt;b&gt;JPEG&lt;/b&gt; quality trades file size against detail; optimised and progressive files are slightly smaller and build up while loading.&lt;/p&gt;&lt;p&gt;&lt;b&gt;TIFF&lt;/b&gt; and &lt;b&gt;PNG&lt;/b&gt; compression is lossless: it only changes file size and saving time.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Automatics</source>
            <translation>&lt;h3&gt;Automatics&lt;/h3&gt;&lt;p&gt;&lt;b&gt;Safety questions&lt;/b&gt; protect against deleting or resetting by mistake. &lt;b&gt;Automatic undo points&lt;/b&gt; are set before the tools that change the image directly.&lt;/p&gt;&lt;p&gt;The &lt;b&gt;image preparation&lt;/b&gt; and the &lt;b&gt;crop window&lt;/b&gt; can be shown automatically on import and on saving, and the &lt;b&gt;image browser&lt;/b&gt; can start with the folder used last.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Programm keenframe</source>
            <translation>&lt;h3&gt;Settings&lt;/h3&gt;&lt;p&gt;The &lt;b&gt;default folders&lt;/b&gt; are where the file choosers open first. The &lt;b&gt;display language&lt;/b&gt; is used from the next start of the program.&lt;/p&gt;&lt;p&gt;With &lt;b&gt;GPU acceleration&lt;/b&gt; the operators that support it run on the graphics card through OpenCL; without it every calculation runs on all processor cores.&lt;/p&gt;&lt;p&gt;The &lt;b&gt;progress display&lt;/b&gt; decides when the progress window of a long calculation appears.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow ToolTips</source>
            <translation>&lt;p&gt;&lt;b&gt;Tool tips&lt;/b&gt; explain every control when the mouse rests on it.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Compression</source>
            <translation>&lt;p&gt;The &lt;b&gt;compression&lt;/b&gt; of projects makes project files and undo points smaller; higher levels take longer to save.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Undo</source>
            <translation>&lt;p&gt;&lt;b&gt;Undo&lt;/b&gt; levels can be saved with a project. The program keeps at most the chosen number of undo points and only while the chosen disk space stays free.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Messagebox Erfordert einen Neustart des Programms.</source>
            <translation>The new language is used after the program has been restarted.</translation>
        </message>
        <message>
            <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
            <translation>Switching off the safety questions is dangerous.</translation>
        </message>
        <message>
            <source>Dateiname</source>
            <translation>filename</translation>
        </message>
        <message>
            <source>Unzulässiger Export exe Pfad gefunden</source>
            <translation>This program cannot be its own external editor; the entry was removed.</translation>
        </message>
        <message>
            <source>Alle Dateien (*)</source>
            <translation>All files (*)</translation>
        </message>
    </context>
    <context>
        <name>HDRPanoramaView</name>
        <message>
            <source>Panorama Viewer</source>
            <translation>Panorama Viewer</translation>
        </message>
        <message>
            <source>Panorama Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>tooltip Panoramaview reset</source>
            <translation>Back to the starting view</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseVertikalInvert</source>
            <translation>Invert the vertical mouse direction</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseHorizontalInvert</source>
            <translation>Invert the horizontal mouse direction</translation>
        </message>
        <message>
            <source>Panorama Automatic</source>
            <translation>Automatic</translation>
        </message>
        <message>
            <source>tooltip Panoramaview automatic</source>
            <translation>Let the view wander through the panorama on its own</translation>
        </message>
        <message>
            <source>Panorama Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>tooltip Panoramaview verlassen</source>
            <translation>Close the panorama viewer</translation>
        </message>
    </context>
    <context>
        <name>HDRPositionPicker</name>
        <message>
            <source>eSplGradation custom</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>eSplGradation linear</source>
            <translation>Linear</translation>
        </message>
        <message>
            <source>eSplGradation over exposed</source>
            <translation>Overexposed</translation>
        </message>
        <message>
            <source>eSplGradation under exposed</source>
            <translation>Underexposed</translation>
        </message>
        <message>
            <source>eSplGradation compress</source>
            <translation>Compress</translation>
        </message>
        <message>
            <source>eSplGradation expand</source>
            <translation>Expand</translation>
        </message>
        <message>
            <source>eSplGradation compress intense</source>
            <translation>Compress strongly</translation>
        </message>
        <message>
            <source>eSplGradation overexpand</source>
            <translation>Overexpand</translation>
        </message>
        <message>
            <source>eSplGradation bright light</source>
            <translation>Bright light</translation>
        </message>
        <message>
            <source>eSplGradation deep shadow</source>
            <translation>Deep shadow</translation>
        </message>
        <message>
            <source>eSplGradation Artwork</source>
            <translation>Artwork</translation>
        </message>
        <message>
            <source>eSplGradation inverted</source>
            <translation>Inverted</translation>
        </message>
        <message>
            <source>eSplEffect custom</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>eSplEffect flat</source>
            <translation>Flat</translation>
        </message>
        <message>
            <source>eSplEffect lights</source>
            <translation>Lights</translation>
        </message>
        <message>
            <source>eSplEffect midtones</source>
            <translation>Midtones</translation>
        </message>
        <message>
            <source>eSplEffect shadows</source>
            <translation>Shadows</translation>
        </message>
        <message>
            <source>eSplEffect extremes</source>
            <translation>Extremes</translation>
        </message>
        <message>
            <source>eSplEffect constant low</source>
            <translation>Rising</translation>
        </message>
        <message>
            <source>eSplEffect cut extremes</source>
            <translation>Cut extremes</translation>
        </message>
        <message>
            <source>eSplEffect protect light</source>
            <translation>Protect lights</translation>
        </message>
        <message>
            <source>eSplEffect protect shadow</source>
            <translation>Protect shadows</translation>
        </message>
        <message>
            <source>eSplEffect protect light&amp;shadow</source>
            <translation>Protect lights and shadows</translation>
        </message>
        <message>
            <source>eSplEffect centered</source>
            <translation>Centred</translation>
        </message>
        <message>
            <source>Pipette</source>
            <translation>Pick a colour from the image</translation>
        </message>
        <message>
            <source>tooltip Position Picker Position Pick Button</source>
            <translation>Pick the position with a click into the image</translation>
        </message>
        <message>
            <source>tooltip SplineToClipboard</source>
            <translation>Copy the curve to the curve clipboard</translation>
        </message>
        <message>
            <source>tooltip SplineFromClipboard</source>
            <translation>Paste the curve from the curve clipboard</translation>
        </message>
        <message>
            <source>tooltip SaveSpline</source>
            <translation>Save the curve to a file</translation>
        </message>
        <message>
            <source>tooltip LoadSpline</source>
            <translation>Load a curve from a file</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessListWidget</name>
        <message>
            <source>m_pFilterAllAct</source>
            <translation>Show all categories</translation>
        </message>
        <message>
            <source>m_pFilterEnhanceAct</source>
            <translation>Edge filters</translation>
        </message>
        <message>
            <source>m_pFilterGeometryAct</source>
            <translation>Geometry filters</translation>
        </message>
        <message>
            <source>m_pFilterExposureAct</source>
            <translation>Exposure filters</translation>
        </message>
        <message>
            <source>m_pFilterColorizeAct</source>
            <translation>Colour filters</translation>
        </message>
        <message>
            <source>m_pFilterSmoothAct</source>
            <translation>Smoothing filters</translation>
        </message>
        <message>
            <source>m_pFilterArtisticAct</source>
            <translation>Artistic filters</translation>
        </message>
        <message>
            <source>m_pFilterMaskAct</source>
            <translation>Mask filters</translation>
        </message>
        <message>
            <source>m_pFilterPanoramaAct</source>
            <translation>Panorama filters only</translation>
        </message>
        <message>
            <source>m_pFilterNoneAct</source>
            <translation>Hide all categories</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessingDockWidget</name>
        <message>
            <source>Blendmode Normal</source>
            <translation>Normal</translation>
        </message>
        <message>
            <source>Blendmode Aufhellen</source>
            <translation>Lighten</translation>
        </message>
        <message>
            <source>Blendmode Abdunkeln</source>
            <translation>Darken</translation>
        </message>
        <message>
            <source>Blendmode Durchschnitt</source>
            <translation>Average</translation>
        </message>
        <message>
            <source>Blendmode Multiplizieren</source>
            <translation>Multiply</translation>
        </message>
        <message>
            <source>Blendmode Länge</source>
            <translation>Length</translation>
        </message>
        <message>
            <source>Blendmode Doppelte Stärke</source>
            <translation>Double strength</translation>
        </message>
        <message>
            <source>Blendmode Kubisch</source>
            <translation>Cubic</translation>
        </message>
        <message>
            <source>Blendmode Euklidisch</source>
            <translation>Euclidean</translation>
        </message>
        <message>
            <source>Blendmode Überblenden</source>
            <translation>Overlay</translation>
        </message>
        <message>
            <source>Blendmode Differenz</source>
            <translation>Difference</translation>
        </message>
        <message>
            <source>Blendmode Negation</source>
            <translation>Negation</translation>
        </message>
        <message>
            <source>Blendmode Ausschluss</source>
            <translation>Exclusion</translation>
        </message>
        <message>
            <source>Blendmode Invers Addieren</source>
            <translation>Inverse add</translation>
        </message>
        <message>
            <source>Blendmode Negativ Multiplizieren</source>
            <translation>Screen</translation>
        </message>
        <message>
            <source>Blendmode Weiches Licht</source>
            <translation>Soft light</translation>
        </message>
        <message>
            <source>Blendmode Hartes Licht</source>
            <translation>Hard light</translation>
        </message>
        <message>
            <source>Blendmode Lineares Licht</source>
            <translation>Linear light</translation>
        </message>
        <message>
            <source>Blendmode Strahlendes Licht</source>
            <translation>Vivid light</translation>
        </message>
        <message>
            <source>Blendmode Lichtpunkt</source>
            <translation>Pin light</translation>
        </message>
        <message>
            <source>Blendmode Farbig abwedeln</source>
            <translation>Colour dodge</translation>
        </message>
        <message>
            <source>Blendmode Farbig nachbelichten</source>
            <translation>Colour burn</translation>
        </message>
        <message>
            <source>Blendmode Linear abwedeln</source>
            <translation>Linear dodge</translation>
        </message>
        <message>
            <source>Blendmode Linear nachbelichten</source>
            <translation>Linear burn</translation>
        </message>
        <message>
            <source>Blendmode Reflektieren</source>
            <translation>Reflect</translation>
        </message>
        <message>
            <source>Blendmode Leuchten</source>
            <translation>Glow</translation>
        </message>
        <message>
            <source>Blendmode Farbe expandieren</source>
            <translation>Colour expand</translation>
        </message>
        <message>
            <source>Blendmode Farbe komprimieren</source>
            <translation>Colour compress</translation>
        </message>
        <message>
            <source>Blendmode Harte Mischung</source>
            <translation>Hard mix</translation>
        </message>
        <message>
            <source>Blendmode Quadratische Division</source>
            <translation>Square divide</translation>
        </message>
        <message>
            <source>Blendmode Phoenix</source>
            <translation>Phoenix</translation>
        </message>
        <message>
            <source>Blendmode Division</source>
            <translation>Divide</translation>
        </message>
        <message>
            <source>Blendmode Schatten dominieren</source>
            <translation>Shadows dominate</translation>
        </message>
        <message>
            <source>Blendmode Mitteltöne dominieren</source>
            <translation>Mid-tones dominate</translation>
        </message>
        <message>
            <source>Blendmode Lichter dominieren</source>
            <translation>Highlights dominate</translation>
        </message>
        <message>
            <source>Blendmode Graustufen dominieren</source>
            <translation>Grey tones dominate</translation>
        </message>
        <message>
            <source>Blendmode Farben dominieren</source>
            <translation>Colours dominate</translation>
        </message>
        <message>
            <source>Blendmode Rotkanal</source>
            <translation>Red channel only</translation>
        </message>
        <message>
            <source>Blendmode Grünkanal</source>
            <translation>Green channel only</translation>
        </message>
        <message>
            <source>Blendmode Blaukanal</source>
            <translation>Blue channel only</translation>
        </message>
        <message>
            <source>Blendmode kein Rotkanal</source>
            <translation>All but the red channel</translation>
        </message>
        <message>
            <source>Blendmode kein Grünkanal</source>
            <translation>All but the green channel</translation>
        </message>
        <message>
            <source>Blendmode kein Blaukanal</source>
            <translation>All but the blue channel</translation>
        </message>
        <message>
            <source>Tooltip LayerMode Browser Button</source>
            <translation>Shows every layer mode of this operator side by side on the current image.</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacity</translation>
        </message>
        <message>
            <source>Tooltip LayerEffekt SpinBox</source>
            <translation>Opacity of the operator's layer over the image below it.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButton Select</source>
            <translation>Paints the areas this operator works on.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonCopy Select</source>
            <translation>Copies this operator's areas to the clipboard.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonPaste Select</source>
            <translation>Pastes the areas from the clipboard.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonClear Select</source>
            <translation>Removes all areas of this operator.</translation>
        </message>
        <message>
            <source>Tooltip SliderButton Texture Select</source>
            <translation>Chooses the texture this operator lays over the image.</translation>
        </message>
        <message>
            <source>keine Parameter verfügbar</source>
            <translation>no parameters available</translation>
        </message>
        <message>
            <source>HDRPostProcessingDockWidget keenframe VERSION_NORMAL</source>
            <translation>&lt;b&gt;Expert mode&lt;/b&gt;&lt;br/&gt;Fine-tune the operators of the current preset: switch them on or off, change their order by dragging, and adjust each operator's parameters on its page.</translation>
        </message>
        <message>
            <source>Finalisieren</source>
            <translation>Finish</translation>
        </message>
        <message>
            <source>tooltip Finalisieren Button</source>
            <translation>Finishing mode: sharpening categories, presets and the final touches.</translation>
        </message>
        <message>
            <source>Experte</source>
            <translation>Expert</translation>
        </message>
        <message>
            <source>tooltip Expertenmodus Button</source>
            <translation>Expert mode: the operator stack of the current preset and each operator's parameters.</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Magnifier</translation>
        </message>
        <message>
            <source>Tonemapping</source>
            <translation>Tone mapping</translation>
        </message>
        <message>
            <source>tooltip Tonemapping groupBox</source>
            <translation>The tone-mapping operators.</translation>
        </message>
        <message>
            <source>Post-Processing Filter</source>
            <translation>Post-processing filters</translation>
        </message>
        <message>
            <source>tooltip Post-Processing Filter groupBox</source>
            <translation>All other operators, filtered by category.</translation>
        </message>
        <message>
            <source>alle aktivieren</source>
            <translation>Show all categories</translation>
        </message>
        <message>
            <source>Masken Filter</source>
            <translation>Mask filters</translation>
        </message>
        <message>
            <source>Kantenfilter</source>
            <translation>Edge filters</translation>
        </message>
        <message>
            <source>Geometriefilter</source>
            <translation>Geometry filters</translation>
        </message>
        <message>
            <source>Belichtungsfilter</source>
            <translation>Exposure filters</translation>
        </message>
        <message>
            <source>Farbfilter</source>
            <translation>Colour filters</translation>
        </message>
        <message>
            <source>Glättungsfilter</source>
            <translation>Smoothing filters</translation>
        </message>
        <message>
            <source>künstlerische Filter</source>
            <translation>Artistic filters</translation>
        </message>
        <message>
            <source>alle deaktivieren</source>
            <translation>Hide all categories</translation>
        </message>
        <message>
            <source>Web-Animationen</source>
            <translation>Web animations</translation>
        </message>
        <message>
            <source>tooltip Web-Animationen</source>
            <translation>Saves the result as an animation for web pages.</translation>
        </message>
        <message>
            <source>Titel:</source>
            <translation>Title:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Title</source>
            <translation>Title shown with the animation.</translation>
        </message>
        <message>
            <source>Autor:</source>
            <translation>Author:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Autor</source>
            <translation>Author shown with the animation.</translation>
        </message>
        <message>
            <source>Jpg-Qualität</source>
            <translation>JPEG quality</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>tooltip Jpg-Qualität</source>
            <translation>JPEG quality of the animation's pictures.</translation>
        </message>
        <message>
            <source>Web-Animation speichern</source>
            <translation>Save web animation</translation>
        </message>
        <message>
            <source>tooltip Web-Animation speichern</source>
            <translation>Saves the web animation.</translation>
        </message>
        <message>
            <source>gewählte Filter</source>
            <translation>Chosen filters</translation>
        </message>
        <message>
            <source>tooltip gewählte Filter groupBox</source>
            <translation>The operators of the current preset in processing order. Uncheck a row to switch its operator off; drag rows to reorder them.</translation>
        </message>
        <message>
            <source>alle gewählten Filter aktivieren</source>
            <translation>Switch on all chosen filters</translation>
        </message>
        <message>
            <source>alle bis zum selektierten Filter einschalten</source>
            <translation>Switch on all filters up to the selected one</translation>
        </message>
        <message>
            <source>nur selektierten Filter einschalten</source>
            <translation>Switch on only the selected filter</translation>
        </message>
        <message>
            <source>alle gewählten Filter deaktivieren</source>
            <translation>Switch off all chosen filters</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>360 degree panorama mode</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Treats the image as a 360 degree panorama whose left and right edges meet.</translation>
        </message>
        <message>
            <source>Tooltip Radiusanzeige ein/aus</source>
            <translation>Shows or hides the radius of the slider being moved on the preview.</translation>
        </message>
        <message>
            <source>tooltip Radar groupBox</source>
            <translation>Before and after around the mouse position. Click to switch the view; %1 locks the position.</translation>
        </message>
        <message>
            <source>Alle Operatoren entfernen</source>
            <translation>Remove all operators</translation>
        </message>
        <message>
            <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
            <translation>Remove all operators from the list?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Layer Effekt: </source>
            <translation>Layer effect: </translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Export -&gt; Lightroom</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Finish and send the result back to Lightroom.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Export -&gt; Photoshop</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Finish and send the result back to Photoshop.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Export -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Finish and send the result back to Photoshop Elements.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Close the program without sending a result back.</translation>
        </message>
        <message>
            <source>Grauwandlung</source>
            <translation>Greyscale conversion</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter Reset</source>
            <translation>Remove the colour filter of the greyscale conversion.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter weiss</source>
            <translation>Neutral greyscale conversion without a colour filter.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter rot</source>
            <translation>Red filter: darker skies, brighter skin.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter orange</source>
            <translation>Orange filter: more contrast in skies.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter gelb</source>
            <translation>Yellow filter: slightly darker skies.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter grun</source>
            <translation>Green filter: brighter foliage.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter cyan</source>
            <translation>Cyan filter: brighter water and skies.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter blau</source>
            <translation>Blue filter: brighter skies, darker skin.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter violett</source>
            <translation>Violet filter: brighter blue and red tones.</translation>
        </message>
        <message>
            <source>Farbton</source>
            <translation>Hue</translation>
        </message>
        <message>
            <source>-180°</source>
            <translation>-180°</translation>
        </message>
        <message>
            <source>180°</source>
            <translation>180°</translation>
        </message>
        <message>
            <source>tooltip Greyscale Farbton Slider</source>
            <translation>Hue of the colour filter used for the greyscale conversion.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>tooltip Greyscale Intensity Slider</source>
            <translation>Strength of the colour filter used for the greyscale conversion.</translation>
        </message>
        <message>
            <source>Farbtonungen</source>
            <translation>Colour tones</translation>
        </message>
        <message>
            <source>tooltip Farbtonungen Groupbox</source>
            <translation>Tint the result with a colour tone.</translation>
        </message>
        <message>
            <source>Tooltip ColorTones Reset</source>
            <translation>Remove the colour tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 1</source>
            <translation>Warm sepia tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 2</source>
            <translation>Cool blue tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 3</source>
            <translation>Green tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 4</source>
            <translation>Cyan tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 5</source>
            <translation>Emerald tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 6</source>
            <translation>Purple tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 7</source>
            <translation>Golden tone.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 8</source>
            <translation>Red tone.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Deckkraft Slider</source>
            <translation>Opacity of the colour tone over the image.</translation>
        </message>
        <message>
            <source>Sättigung</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>tooltip ColorTones Saturation Slider</source>
            <translation>Saturation of the colour tone.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Angle Slider</source>
            <translation>Hue of the colour tone.</translation>
        </message>
        <message>
            <source>Kratzer/Sensorverunreinigungen</source>
            <translation>Scratches/sensor dust</translation>
        </message>
        <message>
            <source>tooltip Kratzer &amp; Sensorfehler</source>
            <translation>Remove scratches and sensor dust by cloning from another part of the image.</translation>
        </message>
        <message>
            <source>Korrekturfenster öffnen</source>
            <translation>Open correction window</translation>
        </message>
        <message>
            <source>tooltip Korrekturfenster Öffnen</source>
            <translation>Opens the window in which scratches and sensor spots are painted over.</translation>
        </message>
        <message>
            <source>tooltip Stencil an/aus</source>
            <translation>Show or hide the painted corrections in the result.</translation>
        </message>
        <message>
            <source>Bildschärfe</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1</source>
            <translation>All sharpening presets.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat4</source>
            <translation>Presets that reduce camera shake.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3</source>
            <translation>Presets that remove haze and fog.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2</source>
            <translation>Presets for general sharpening.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat5</source>
            <translation>Presets for portraits.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat6</source>
            <translation>Original portrait without presets.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat7</source>
            <translation>Original image without presets.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Preset Combobox</source>
            <translation>Choose a sharpening preset of the selected category.</translation>
        </message>
        <message>
            <source>Automatisch einstellen</source>
            <translation>Set automatically</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Auto</source>
            <translation>Measures the image and chooses a general sharpening preset.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Auto</source>
            <translation>Measures the image and chooses a preset against blur or haze.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Auto</source>
            <translation>Measures the image and chooses a portrait preset.</translation>
        </message>
        <message>
            <source>Methode</source>
            <translation>Method</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp1 Allgemein</source>
            <translation>General sharpening.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp2 DeBlur</source>
            <translation>Reduce camera shake and blur.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp3 Portrait</source>
            <translation>Portrait sharpening that keeps skin smooth.</translation>
        </message>
        <message>
            <source>Schärfen-Farbraum</source>
            <translation>Sharpening colour space</translation>
        </message>
        <message>
            <source>Tooltip SchärfenFarbraum Label</source>
            <translation>The colour weights with which the sharpening judges brightness.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Mittelwert</source>
            <translation>Weights measured from the image.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Auge</source>
            <translation>Weights of the human eye (default).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB weiss</source>
            <translation>Equal weights for red, green and blue.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB rot</source>
            <translation>Sharpen mainly the red channel.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB orange</source>
            <translation>Sharpen mainly red and green (orange).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB gelb</source>
            <translation>Sharpen mainly red and green (yellow).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB grun</source>
            <translation>Sharpen mainly the green channel.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB cyan</source>
            <translation>Sharpen mainly green and blue (cyan).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB blau</source>
            <translation>Sharpen mainly the blue channel.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB violett</source>
            <translation>Sharpen mainly red and blue (violet).</translation>
        </message>
        <message>
            <source>Allgemeine Bildschärfe</source>
            <translation>General sharpness</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Reset</source>
            <translation>Reset the general sharpening.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypLum</source>
            <translation>Sharpen the brightness only.</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypRGB</source>
            <translation>Sharpen every colour channel.</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>-</source>
            <translation>-</translation>
        </message>
        <message>
            <source>+</source>
            <translation>+</translation>
        </message>
        <message>
            <source>Tooltip Cat1 Schärfe Slider</source>
            <translation>Strength of the sharpening.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>1</source>
            <translation>1</translation>
        </message>
        <message>
            <source>10</source>
            <translation>10</translation>
        </message>
        <message>
            <source>Tooltip Cat1 Qualität Slider</source>
            <translation>Quality of the sharpening; higher values take longer.</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Denoise</translation>
        </message>
        <message>
            <source>Tooltip Cat1 DeNoise Slider</source>
            <translation>Noise reduction before sharpening.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Reduce camera shake</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Reset</source>
            <translation>Reset the blur reduction.</translation>
        </message>
        <message>
            <source>Korrektur</source>
            <translation>Correction</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Schärfe Slider</source>
            <translation>Strength of the blur correction.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radius</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Radius Slider</source>
            <translation>Size of the blur to correct.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Quality Slider</source>
            <translation>Quality of the blur correction.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Fineness</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Feinheit Slider</source>
            <translation>Fineness of the corrected details.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 DeNoise Slider</source>
            <translation>Noise reduction of the blur correction.</translation>
        </message>
        <message>
            <source>Porträt optimieren</source>
            <translation>Optimise portrait</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Reset</source>
            <translation>Reset the portrait sharpening.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Schärfe Slider</source>
            <translation>Strength of the portrait sharpening.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Feinheit Slider</source>
            <translation>Fineness of the sharpened details.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 DeNoise Slider</source>
            <translation>Smoothing of skin and noise.</translation>
        </message>
        <message>
            <source>Fotografische Einstellungen</source>
            <translation>Photographic settings</translation>
        </message>
        <message>
            <source>Tooltip SharpenGeneral Reset</source>
            <translation>Reset the photographic settings.</translation>
        </message>
        <message>
            <source>Dunst entfernen</source>
            <translation>Remove haze</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Dunst Slider</source>
            <translation>Removes haze and fog.</translation>
        </message>
        <message>
            <source>Brillance</source>
            <translation>Brilliance</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brillance Slider</source>
            <translation>Spreads the tones for a brilliant image.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brightness Slider</source>
            <translation>Brightness of the image.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Color Slider</source>
            <translation>Colour intensity of the image.</translation>
        </message>
        <message>
            <source>Struktur</source>
            <translation>Structure</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Struktur Slider</source>
            <translation>Local contrast of fine structures.</translation>
        </message>
        <message>
            <source>Korrektur nicht notwendig</source>
            <translation>Correction not necessary</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den Eindruck der Überschärfung zu vermeiden.</source>
            <translation>Your photo already looks sharp. A blur correction is not recommended, to avoid an oversharpened look.</translation>
        </message>
        <message>
            <source>Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst &amp; Nebelkorrektur wird abgeraten.</source>
            <translation>The photo already looks brilliant. A haze and fog correction is not recommended.</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Deblur</source>
            <translation>Original image (deblur)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Allg</source>
            <translation>Original image (general)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Portrait</source>
            <translation>Original image (portrait)</translation>
        </message>
        <message>
            <source>ShPr: Schärfe leicht verbessern</source>
            <translation>Improve sharpness slightly</translation>
        </message>
        <message>
            <source>ShPr: Schärfe verbessern</source>
            <translation>Improve sharpness</translation>
        </message>
        <message>
            <source>ShPr: Schärfe stark verbessern</source>
            <translation>Improve sharpness strongly</translation>
        </message>
        <message>
            <source>ShPr: Schärfe sehr stark verbessern</source>
            <translation>Improve sharpness very strongly</translation>
        </message>
        <message>
            <source>ShPr: farbstarkes Bild schärfen</source>
            <translation>Sharpen a colourful image</translation>
        </message>
        <message>
            <source>ShPr: leichten Dunst entfernen</source>
            <translation>Remove light haze</translation>
        </message>
        <message>
            <source>ShPr: deutlichen Dunst entfernen</source>
            <translation>Remove noticeable haze</translation>
        </message>
        <message>
            <source>ShPr: starken Dunst entfernen</source>
            <translation>Remove strong haze</translation>
        </message>
        <message>
            <source>ShPr: intensiven Dunst entfernen</source>
            <translation>Remove intense haze</translation>
        </message>
        <message>
            <source>ShPr: geringe Verwacklung korrigieren</source>
            <translation>Correct slight camera shake</translation>
        </message>
        <message>
            <source>ShPr: feine Verwacklung korrigieren</source>
            <translation>Correct fine camera shake</translation>
        </message>
        <message>
            <source>ShPr: deutliche Verwacklung korrigieren</source>
            <translation>Correct noticeable camera shake</translation>
        </message>
        <message>
            <source>ShPr: starke Verwacklung korrigieren</source>
            <translation>Correct strong camera shake</translation>
        </message>
        <message>
            <source>ShPr: intensive Verwacklung korrigieren</source>
            <translation>Correct intense camera shake</translation>
        </message>
        <message>
            <source>ShPr: maximale Verwacklung korrigieren</source>
            <translation>Correct maximum camera shake</translation>
        </message>
        <message>
            <source>ShPr: Porträt - geringe Schärfe</source>
            <translation>Portrait - slight sharpness</translation>
        </message>
        <message>
            <source>ShPr: Porträt - feine Schärfe</source>
            <translation>Portrait - fine sharpness</translation>
        </message>
        <message>
            <source>ShPr: Porträt - deutliche Schärfe</source>
            <translation>Portrait - noticeable sharpness</translation>
        </message>
        <message>
            <source>ShPr: Porträt - hohe Schärfe</source>
            <translation>Portrait - high sharpness</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Soft-Look</source>
            <translation>Portrait - soft look</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Schwarz-Weiß</source>
            <translation>Portrait - black and white</translation>
        </message>
        <message>
            <source>ShPr: Benutzer</source>
            <translation>User settings</translation>
        </message>
        <message>
            <source>Filmtyp</source>
            <translation>Film type</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp ResetButton</source>
            <translation>Back to no film type.</translation>
        </message>
        <message>
            <source>Tooltip FilmType Browser Button</source>
            <translation>Shows the picture once with every film type to choose from.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp</source>
            <translation>The film look applied to the picture.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PreButton</source>
            <translation>Apply the film type before the effects of the stack.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PostButton</source>
            <translation>Apply the film type after the effects of the stack.</translation>
        </message>
        <message>
            <source>tooltip Filmtype Intensity Slider</source>
            <translation>How strongly the film look is applied.</translation>
        </message>
        <message>
            <source>Körnung</source>
            <translation>Grain</translation>
        </message>
        <message>
            <source>tooltip Filmtype Graining Slider</source>
            <translation>The amount of film grain.</translation>
        </message>
        <message>
            <source>Optimierungs-Assistent</source>
            <translation>Optimisation assistant</translation>
        </message>
        <message>
            <source>tooltip Optimierungs-Assistent</source>
            <translation>Proposes optimal values for noise, tone, clarity, colour and sharpness.</translation>
        </message>
        <message>
            <source>Tooltip OptimizerVarianten Browser Button</source>
            <translation>Shows the picture once with every optimisation type to choose from.</translation>
        </message>
        <message>
            <source>Tooltip OptimizeType Combobox</source>
            <translation>The character of the optimisation.</translation>
        </message>
        <message>
            <source>Optimierungstyp: natürlich</source>
            <translation>Optimisation: natural</translation>
        </message>
        <message>
            <source>Optimierungstyp: brillant</source>
            <translation>Optimisation: brilliant</translation>
        </message>
        <message>
            <source>Optimierungstyp: fein</source>
            <translation>Optimisation: fine</translation>
        </message>
        <message>
            <source>Optimierungstyp: weich</source>
            <translation>Optimisation: soft</translation>
        </message>
        <message>
            <source>Optimierungstyp: intensiv</source>
            <translation>Optimisation: intense</translation>
        </message>
        <message>
            <source>Optimierungstyp: gedeckte Farben</source>
            <translation>Optimisation: muted colours</translation>
        </message>
        <message>
            <source>Optimierungstyp: High Key</source>
            <translation>Optimisation: high key</translation>
        </message>
        <message>
            <source>Optimierungstyp: Low Key</source>
            <translation>Optimisation: low key</translation>
        </message>
        <message>
            <source>Tooltip Optimizer Reset</source>
            <translation>Deletes every learned trend of the optimiser.</translation>
        </message>
        <message>
            <source>Alle aktivieren</source>
            <translation>Switch all on</translation>
        </message>
        <message>
            <source>tooltip Optimize Alle aktivieren</source>
            <translation>Switches every optimisation on.</translation>
        </message>
        <message>
            <source>Alle abschalten</source>
            <translation>Switch all off</translation>
        </message>
        <message>
            <source>tooltip Optimize Alles abschalten</source>
            <translation>Switches every optimisation off.</translation>
        </message>
        <message>
            <source>tooltip OptimizerOpacity Slider</source>
            <translation>How strongly the optimisations are applied.</translation>
        </message>
        <message>
            <source>optimale Entrauschung</source>
            <translation>Optimal noise reduction</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Optimal</source>
            <translation>Reduces noise by the proposed amount.</translation>
        </message>
        <message>
            <source>schwächer</source>
            <translation>weaker</translation>
        </message>
        <message>
            <source>stärker</source>
            <translation>stronger</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Slider</source>
            <translation>Less or more noise reduction than proposed.</translation>
        </message>
        <message>
            <source>optimaler Tonwert</source>
            <translation>Optimal tonal value</translation>
        </message>
        <message>
            <source>tooltip Gamma Optimal</source>
            <translation>Sets the proposed brightness of the mid-tones.</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dark</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>bright</translation>
        </message>
        <message>
            <source>tooltip Gamma Slider</source>
            <translation>Darker or brighter mid-tones than proposed.</translation>
        </message>
        <message>
            <source>optimale Klarheit</source>
            <translation>Optimal clarity</translation>
        </message>
        <message>
            <source>tooltip Klarheit Optimal</source>
            <translation>Adds the proposed local contrast.</translation>
        </message>
        <message>
            <source>tooltip Klarheit Slider</source>
            <translation>Less or more clarity than proposed.</translation>
        </message>
        <message>
            <source>optimale Dynamik</source>
            <translation>Optimal colour dynamics</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Optimal</source>
            <translation>Sets the proposed colour intensity.</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Slider</source>
            <translation>Less or more colour than proposed.</translation>
        </message>
        <message>
            <source>optimale Schärfe</source>
            <translation>Optimal sharpness</translation>
        </message>
        <message>
            <source>tooltip Schärfen Optimal</source>
            <translation>Sharpens by the proposed amount.</translation>
        </message>
        <message>
            <source>tooltip Schärfen Slider</source>
            <translation>Less or more sharpening than proposed.</translation>
        </message>
        <message>
            <source>Alle Trends löschen?</source>
            <translation>Delete all trends?</translation>
        </message>
        <message>
            <source>Sollen alle Trends gelöscht werden?</source>
            <translation>Should all trends be deleted?</translation>
        </message>
        <message>
            <source>Optimierungen einschalten?</source>
            <translation>Switch optimisations on?</translation>
        </message>
        <message>
            <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
            <translation>For a good comparison of the optimisation assistant's settings, the tonal value and clarity optimisations should be active. Do you want to switch them on?</translation>
        </message>
        <message>
            <source>Lichtwirkung</source>
            <translation>Light effect</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung im Tonemapping</source>
            <translation>How strongly tone mapping works on the picture.</translation>
        </message>
        <message>
            <source>Tageslicht</source>
            <translation>Daylight</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Tageslicht</source>
            <translation>A natural daylight look: tone mapping works once.</translation>
        </message>
        <message>
            <source>Dämmerung</source>
            <translation>Dusk</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Dämmerung</source>
            <translation>A dusk look: tone mapping works twice.</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Night</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Nacht</source>
            <translation>A night look: tone mapping works three times.</translation>
        </message>
        <message>
            <source>Detailschutz</source>
            <translation>Detail protection</translation>
        </message>
        <message>
            <source>tooltip TM Detailschutz Slider</source>
            <translation>Protects fine details at edges from tone mapping.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ keiner</source>
            <translation>No structure type.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Landschaft</source>
            <translation>Landscape: meadows, sky and clouds.</translation>
        </message>
        <message>
            <source>organisch</source>
            <translation>organic</translation>
        </message>
        <message>
            <source>blauer Himmel</source>
            <translation>blue sky</translation>
        </message>
        <message>
            <source>Wolken/Nebel</source>
            <translation>clouds/fog</translation>
        </message>
        <message>
            <source>andere</source>
            <translation>other</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Altstadt</source>
            <translation>Old town: sky, wood and stone.</translation>
        </message>
        <message>
            <source>Himmel</source>
            <translation>sky</translation>
        </message>
        <message>
            <source>Holz/Steine</source>
            <translation>wood/stone</translation>
        </message>
        <message>
            <source>Beton/Wolken</source>
            <translation>concrete/clouds</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Strand</source>
            <translation>Beach: sand, water and spray.</translation>
        </message>
        <message>
            <source>Sand</source>
            <translation>sand</translation>
        </message>
        <message>
            <source>Wasser/Himmel</source>
            <translation>water/sky</translation>
        </message>
        <message>
            <source>Wolken/Gischt</source>
            <translation>clouds/spray</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Blumen</source>
            <translation>Flowers: blossoms and leaves.</translation>
        </message>
        <message>
            <source>Blüten</source>
            <translation>blossoms</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wald</source>
            <translation>Forest: green and autumn leaves.</translation>
        </message>
        <message>
            <source>grünes Laub</source>
            <translation>green leaves</translation>
        </message>
        <message>
            <source>Herbstlaub</source>
            <translation>autumn leaves</translation>
        </message>
        <message>
            <source>Himmel/Wolken</source>
            <translation>sky/clouds</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wüste</source>
            <translation>Desert: sand and stone.</translation>
        </message>
        <message>
            <source>Sand/Steine</source>
            <translation>sand/stone</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schneeberge</source>
            <translation>Snowy mountains: snow, sky and vegetation.</translation>
        </message>
        <message>
            <source>Schnee/Wolken</source>
            <translation>snow/clouds</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schärfe</source>
            <translation>Classes by sharpness.</translation>
        </message>
        <message>
            <source>hohe Schärfe</source>
            <translation>high sharpness</translation>
        </message>
        <message>
            <source>mittlere Schärfe</source>
            <translation>medium sharpness</translation>
        </message>
        <message>
            <source>geringe Schärfe</source>
            <translation>low sharpness</translation>
        </message>
        <message>
            <source>leer</source>
            <translation>empty</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Helligkeit</source>
            <translation>Classes by brightness.</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>highlights</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>mid-tones</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>shadows</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Farbe</source>
            <translation>Classes by colour strength.</translation>
        </message>
        <message>
            <source>kräftige Farbe</source>
            <translation>strong colour</translation>
        </message>
        <message>
            <source>normale Farbe</source>
            <translation>normal colour</translation>
        </message>
        <message>
            <source>gringe Farbe</source>
            <translation>weak colour</translation>
        </message>
        <message>
            <source>Struktur-Assistent</source>
            <translation>Structure assistant</translation>
        </message>
        <message>
            <source>tooltip Struktur-Assistent</source>
            <translation>Weights the kinds of image content of the chosen scene.</translation>
        </message>
        <message>
            <source>tooltip Struktur anzeigen</source>
            <translation>Shows the detected structure.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Zero</source>
            <translation>Sets every class to 0 %.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Full</source>
            <translation>Sets every class to 100 %.</translation>
        </message>
        <message>
            <source>0%</source>
            <translation>0%</translation>
        </message>
        <message>
            <source>100%</source>
            <translation>100%</translation>
        </message>
        <message>
            <source>tooltip Struktur Slider</source>
            <translation>The weight of this kind of content.</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smoothing</translation>
        </message>
        <message>
            <source>tooltip Struktur Glättung Slider</source>
            <translation>How smoothly the classes blend into each other.</translation>
        </message>
        <message>
            <source>Geometrien einfügen</source>
            <translation>Paste geometries</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
            <translation>Should all geometries be pasted from the clipboard?</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Delete all geometries</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
            <translation>Should all geometries of this effect be removed?</translation>
        </message>
        <message>
            <source>Titel Echtzeit-Wiedergabe</source>
            <translation>Real-time playback</translation>
        </message>
        <message>
            <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
            <translation>Real-time playback works only in preview mode. Switch the preview mode on?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetCombineWindow</name>
        <message>
            <source>Voreinstellungen kombinieren</source>
            <translation>Combine presets</translation>
        </message>
        <message>
            <source>PostProcessing Preset A</source>
            <translation>First preset: its operators come first.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox A</source>
            <translation>Preview of the first preset.</translation>
        </message>
        <message>
            <source>PostProcessing Preset B</source>
            <translation>Second preset: its operators are added after those of the first.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox B</source>
            <translation>Preview of the second preset.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox Result</source>
            <translation>Preview of the combined preset.</translation>
        </message>
        <message>
            <source>Addieren</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Kombinieren</source>
            <translation>Combine</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Kombinieren ausführen</source>
            <translation>Save the combined preset as a new user preset</translation>
        </message>
        <message>
            <source>Kombinieren abbrechen</source>
            <translation>Close without combining</translation>
        </message>
        <message>
            <source>HDRPresetCombineWindow Addition</source>
            <translation>&lt;h3&gt;Combine presets&lt;/h3&gt;&lt;p&gt;Choose two presets. The combined preset runs the operators of the first preset and then those of the second. &lt;b&gt;Combine&lt;/b&gt; asks for a name and adds the result to your user presets.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Enter a name:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetGroupBox</name>
        <message>
            <source>Duplizieren</source>
            <translation>Duplicate</translation>
        </message>
        <message>
            <source>Zurücksetzen</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Save settings</translation>
        </message>
        <message>
            <source>Umbenennen</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>Löschen</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Nach oben</source>
            <translation>Move up</translation>
        </message>
        <message>
            <source>Nach unten</source>
            <translation>Move down</translation>
        </message>
        <message>
            <source>Voreinstellung kopieren</source>
            <translation>Copy preset</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Enter a name:</translation>
        </message>
        <message>
            <source>Kopie</source>
            <translation>copy</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Voreinstellung umbenennen</source>
            <translation>Rename preset</translation>
        </message>
        <message>
            <source>Vergeben sie einen neuen Namen:</source>
            <translation>Enter a new name:</translation>
        </message>
        <message>
            <source>Voreinstellung zurücksetzen</source>
            <translation>Reset preset</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</source>
            <translation>Do you really want to reset the preset "%1"?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Voreinstellung löschen</source>
            <translation>Delete preset</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich gelöscht werden?</source>
            <translation>Do you really want to delete the preset "%1"?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetsDockWidget</name>
        <message>
            <source>Alle</source>
            <translation>All</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>User</translation>
        </message>
        <message>
            <source>Natürlich</source>
            <translation>Natural</translation>
        </message>
        <message>
            <source>Surreal</source>
            <translation>Surreal</translation>
        </message>
        <message>
            <source>Landschaft</source>
            <translation>Landscape</translation>
        </message>
        <message>
            <source>Architektur</source>
            <translation>Architecture</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>Künstlerisch</source>
            <translation>Artistic</translation>
        </message>
        <message>
            <source>Critical error</source>
            <translation>Critical error</translation>
        </message>
        <message>
            <source>No post-processing presets found! Please reinstall...</source>
            <translation>No post-processing presets found! Please reinstall the program.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox</source>
            <translation>Click to apply this preset to the image.</translation>
        </message>
        <message>
            <source>HDRPresetsDockWidget keenframe</source>
            <translation>&lt;h3&gt;Presets&lt;/h3&gt;&lt;p&gt;Every tile shows a preset applied to your image. Click a tile to apply it; the buttons above show only the presets of one category. Right-click a tile to duplicate, reset or move it, and the dock to combine, import, export, make a gallery or browse the presets.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Kombinieren…</source>
            <translation>Combine…</translation>
        </message>
        <message>
            <source>Importieren…</source>
            <translation>Import…</translation>
        </message>
        <message>
            <source>Exportieren…</source>
            <translation>Export…</translation>
        </message>
        <message>
            <source>Galerie erzeugen…</source>
            <translation>Create gallery…</translation>
        </message>
        <message>
            <source>Voreinstellungen durchsuchen…</source>
            <translation>Browse presets…</translation>
        </message>
        <message>
            <source>Presets importieren</source>
            <translation>Import presets</translation>
        </message>
        <message>
            <source>Importierte Presets:</source>
            <translation>Imported presets:</translation>
        </message>
        <message>
            <source>Bereits vorhandene Presets:</source>
            <translation>Presets already present:</translation>
        </message>
        <message>
            <source>Inkompatible Presets:</source>
            <translation>Incompatible presets:</translation>
        </message>
        <message>
            <source>Fehlerhafte Presets:</source>
            <translation>Faulty presets:</translation>
        </message>
        <message>
            <source>Zu Addons gehörende Presets:</source>
            <translation>Presets that belong to add-ons:</translation>
        </message>
        <message>
            <source>Preset Import Messagetitle</source>
            <translation>Preset import</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>MyPreset</source>
            <translation>My preset</translation>
        </message>
        <message>
            <source>Preset exportieren</source>
            <translation>Export preset</translation>
        </message>
        <message>
            <source>Vorschaumodus?</source>
            <translation>Preview mode?</translation>
        </message>
        <message>
            <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
            <translation>Should the gallery be created at preview size?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Choose a folder</translation>
        </message>
        <message>
            <source>Originalbild</source>
            <translation>Original image</translation>
        </message>
        <message>
            <source>Berechnung abbrechen?</source>
            <translation>Stop the calculation?</translation>
        </message>
        <message>
            <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
            <translation>Do you really want to stop creating the gallery?</translation>
        </message>
        <message>
            <source>Gallery</source>
            <translation>Gallery</translation>
        </message>
        <message>
            <source>Kamera</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>created with</source>
            <translation>created with</translation>
        </message>
        <message>
            <source>Leere Auswahl</source>
            <translation>Empty selection</translation>
        </message>
        <message>
            <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
            <translation>No presets are shown at the moment</translation>
        </message>
        <message>
            <source>Viele Bilder zur Berechnung</source>
            <translation>Many images to calculate</translation>
        </message>
        <message>
            <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
            <translation>A great many presets are shown for the browser. Do you really want to calculate all of them?</translation>
        </message>
        <message>
            <source>Stile</source>
            <translation>Styles</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressThread</name>
        <message>
            <source>Fortschritt</source>
            <translation>Progress</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressWindow</name>
        <message>
            <source>Fortfahren</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
            <translation>An error has occurred: read the log, then continue</translation>
        </message>
    </context>
    <context>
        <name>HDRRAWDevelopmentWindow</name>
        <message>
            <source>1st order BSpline</source>
            <translation>First-order B-spline</translation>
        </message>
        <message>
            <source>bilinear</source>
            <translation>Bilinear</translation>
        </message>
        <message>
            <source>cubic bspline</source>
            <translation>Cubic B-spline</translation>
        </message>
        <message>
            <source>cubic</source>
            <translation>Bicubic</translation>
        </message>
        <message>
            <source>O-Spline</source>
            <translation>O-spline</translation>
        </message>
        <message>
            <source>sinc filter</source>
            <translation>Sinc filter (Lanczos)</translation>
        </message>
        <message>
            <source>Colorspace sRGB</source>
            <translation>sRGB</translation>
        </message>
        <message>
            <source>Colorspace Adobe RGB</source>
            <translation>Adobe RGB (1998)</translation>
        </message>
        <message>
            <source>Colorspace ProPhoto RGB</source>
            <translation>ProPhoto RGB</translation>
        </message>
        <message>
            <source>Colorspace Apple RGB</source>
            <translation>Apple RGB</translation>
        </message>
        <message>
            <source>Colorspace Best RGB</source>
            <translation>Best RGB</translation>
        </message>
        <message>
            <source>Colorspace Wide Gamut RGB</source>
            <translation>Wide Gamut RGB</translation>
        </message>
        <message>
            <source>Colorspace Colormatch RGB</source>
            <translation>ColorMatch RGB</translation>
        </message>
        <message>
            <source>Colorspace NTSC RGB</source>
            <translation>NTSC RGB</translation>
        </message>
        <message>
            <source>Colorspace PAL/SECAM RGB</source>
            <translation>PAL/SECAM RGB</translation>
        </message>
        <message>
            <source>Colorspace Beta RGB</source>
            <translation>Beta RGB</translation>
        </message>
        <message>
            <source>Colorspace Bruce RGB</source>
            <translation>Bruce RGB</translation>
        </message>
        <message>
            <source>Colorspace CIE RGB</source>
            <translation>CIE RGB</translation>
        </message>
        <message>
            <source>Colorspace Don RGB 4</source>
            <translation>Don RGB 4</translation>
        </message>
        <message>
            <source>Colorspace ECI RGB</source>
            <translation>ECI RGB v2</translation>
        </message>
        <message>
            <source>Colorspace Ekta Space PS5</source>
            <translation>Ekta Space PS5</translation>
        </message>
        <message>
            <source>Colorspace SMPTE-C RGB</source>
            <translation>SMPTE-C RGB</translation>
        </message>
        <message>
            <source>Interpolation keine</source>
            <translation>No interpolation</translation>
        </message>
        <message>
            <source>Interpolation linear</source>
            <translation>Linear interpolation</translation>
        </message>
        <message>
            <source>Interpolation quadratisch</source>
            <translation>Quadratic interpolation</translation>
        </message>
        <message>
            <source>Interpolation kubisch</source>
            <translation>Cubic interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve</source>
            <translation>S-curve interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve quadratisch</source>
            <translation>Quadratic S-curve interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve kubisch</source>
            <translation>Cubic S-curve interpolation</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Landscape/sky</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Streets/buildings</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>People/animals</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Fast cars/fire</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe</source>
            <translation>Keenframe RAW development</translation>
        </message>
        <message>
            <source>ImageType</source>
            <translation>Image type</translation>
        </message>
        <message>
            <source>Tooltip Groupbox ImageType</source>
            <translation>Choose the kind of scene the image shows</translation>
        </message>
        <message>
            <source>Tooltip ImageType Landschaft</source>
            <translation>Landscape</translation>
        </message>
        <message>
            <source>Tooltip ImageType Architektur</source>
            <translation>Architecture</translation>
        </message>
        <message>
            <source>Tooltip ImageType Nachtaufnahme</source>
            <translation>Night shot</translation>
        </message>
        <message>
            <source>Tooltip ImageType Portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>Tooltip ImageType alteGewölbe</source>
            <translation>Old vaults and cellars</translation>
        </message>
        <message>
            <source>Tooltip ImageType Innenaufnahmen</source>
            <translation>Interior</translation>
        </message>
        <message>
            <source>Tooltip ImageType Botanik</source>
            <translation>Plants and flowers</translation>
        </message>
        <message>
            <source>Tooltip ImageType Gewaesser</source>
            <translation>Water</translation>
        </message>
        <message>
            <source>Tooltip ImageType Makroaufnahme</source>
            <translation>Macro shot</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Scaling</translation>
        </message>
        <message>
            <source>RAW Skalierung Groupbox</source>
            <translation>Scale the image while it is loaded</translation>
        </message>
        <message>
            <source>RAW Skalierung Spinbox</source>
            <translation>Size of the loaded image in percent of the original</translation>
        </message>
        <message>
            <source>RAW Skalierung Methode</source>
            <translation>Filter used for scaling</translation>
        </message>
        <message>
            <source>Farbraum</source>
            <translation>Colour space</translation>
        </message>
        <message>
            <source>RAW Farbraum Groupbox</source>
            <translation>Develop RAW files into the chosen colour space and convert other images into it while they are loaded; saved images carry its colour profile</translation>
        </message>
        <message>
            <source>RAW Farbraum</source>
            <translation>Colour space the image is developed or converted into</translation>
        </message>
        <message>
            <source>Weißabgleich</source>
            <translation>White balance</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Groupbox</source>
            <translation>Correct the colour of the light while the image is loaded</translation>
        </message>
        <message>
            <source>RAW-Optionen</source>
            <translation>RAW options</translation>
        </message>
        <message>
            <source>RAW Optionen Groupbox</source>
            <translation>Options for camera RAW files</translation>
        </message>
        <message>
            <source>automatische Optimieren</source>
            <translation>Automatic optimisation</translation>
        </message>
        <message>
            <source>tooltip RAW auto-Optimize </source>
            <translation>Optimise the RAW data automatically</translation>
        </message>
        <message>
            <source>automatische Drehung</source>
            <translation>Automatic rotation</translation>
        </message>
        <message>
            <source>RAW Exif Orientation Automatic Rotate</source>
            <translation>Rotate the image as the camera's orientation tag says</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Noise reduction</translation>
        </message>
        <message>
            <source>RAW DeNoise Groupbox</source>
            <translation>Reduce the noise while the image is loaded</translation>
        </message>
        <message>
            <source>Qualität normal</source>
            <translation>Normal quality</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality normal</source>
            <translation>Normal noise reduction: fast</translation>
        </message>
        <message>
            <source>Qualität hoch</source>
            <translation>High quality</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality hoch</source>
            <translation>Luminance noise reduction: keeps more detail</translation>
        </message>
        <message>
            <source>Qualität ultra</source>
            <translation>Ultra quality</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality ultra</source>
            <translation>Strong luminance noise reduction</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>sharp</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>soft</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeNoise Slider Schärfe</source>
            <translation>From sharp (little noise reduction) to soft (much noise reduction)</translation>
        </message>
        <message>
            <source>dunkle Bilder stärker entrauschen</source>
            <translation>Reduce noise more in dark images</translation>
        </message>
        <message>
            <source>RAW DeNoise dunklere Bilder</source>
            <translation>Dark tones get more noise reduction than light ones</translation>
        </message>
        <message>
            <source>Hotpixel korrigieren</source>
            <translation>Correct hot pixels</translation>
        </message>
        <message>
            <source>RAW DeNoise HotPixel</source>
            <translation>Remove single bright pixels of the sensor</translation>
        </message>
        <message>
            <source>Optimierung der Belichtung</source>
            <translation>Exposure optimisation</translation>
        </message>
        <message>
            <source>RAW Optimize Groupbox</source>
            <translation>Optimise the exposure while the image is loaded</translation>
        </message>
        <message>
            <source>Belichtung optimieren</source>
            <translation>Optimise exposure</translation>
        </message>
        <message>
            <source>RAW Optimize Belichtung optimieren</source>
            <translation>Match the brightness of the exposures</translation>
        </message>
        <message>
            <source>dunkle Bereiche farblich optimieren</source>
            <translation>Optimise the colour of dark areas</translation>
        </message>
        <message>
            <source>RAW Optimize Darkgrey</source>
            <translation>Lift the dark tones and bring out their colour</translation>
        </message>
        <message>
            <source>Details in Lichtern extrahieren</source>
            <translation>Extract detail in the highlights</translation>
        </message>
        <message>
            <source>RAW Optimize Lights</source>
            <translation>Recover detail in bright areas</translation>
        </message>
        <message>
            <source>original Sensordaten verwenden (RAW)</source>
            <translation>Use the original sensor data (RAW)</translation>
        </message>
        <message>
            <source>RAW Optimize SensorData</source>
            <translation>Work on the unprocessed sensor data of a RAW file</translation>
        </message>
        <message>
            <source>Ausrichtung</source>
            <translation>Alignment</translation>
        </message>
        <message>
            <source>RAW Alignment Groupbox</source>
            <translation>Align the exposures while they are loaded</translation>
        </message>
        <message>
            <source>Qualität schnell</source>
            <translation>Fast</translation>
        </message>
        <message>
            <source>Tooltip Align Quality low</source>
            <translation>Fast alignment</translation>
        </message>
        <message>
            <source>Tooltip Align Quality normal</source>
            <translation>Normal alignment</translation>
        </message>
        <message>
            <source>Tooltip Align Quality high</source>
            <translation>Precise alignment</translation>
        </message>
        <message>
            <source>Tooltip Align Quality Ultra</source>
            <translation>Most precise alignment; takes longest</translation>
        </message>
        <message>
            <source>automatischer Beschnitt ausgerichteter Bilder</source>
            <translation>Crop aligned images automatically</translation>
        </message>
        <message>
            <source>RAW automatischer Beschnitt</source>
            <translation>Cut away the edges that alignment leaves empty</translation>
        </message>
        <message>
            <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
            <translation>Interpolation that reduces alignment artefacts</translation>
        </message>
        <message>
            <source>Verschiebung korrigieren</source>
            <translation>Correct shift</translation>
        </message>
        <message>
            <source>RAW Align Verschiebung</source>
            <translation>Correct a shift between the exposures</translation>
        </message>
        <message>
            <source>Kamerarotation korrigieren</source>
            <translation>Correct camera rotation</translation>
        </message>
        <message>
            <source>RAW Align Rotate</source>
            <translation>Correct a rotation or zoom of the camera between the exposures</translation>
        </message>
        <message>
            <source>Kamerazoom korrigieren</source>
            <translation>Correct camera zoom</translation>
        </message>
        <message>
            <source>Bewegung/ Scherung/ Drehung korrigieren</source>
            <translation>Correct movement/ shear/ rotation</translation>
        </message>
        <message>
            <source>RAW Align Ghosting/Details</source>
            <translation>Correct local movement, shear and rotation</translation>
        </message>
        <message>
            <source>Mikrodetails korrigieren</source>
            <translation>Correct micro details</translation>
        </message>
        <message>
            <source>RAW Align Mikrodetails</source>
            <translation>Align the finest details</translation>
        </message>
        <message>
            <source>Genauigkeit</source>
            <translation>Accuracy</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>RAW Align Genauigkeit Slider</source>
            <translation>Accuracy of the alignment</translation>
        </message>
        <message>
            <source>Suchradius</source>
            <translation>Search radius</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>RAW Align Suchradius Slider</source>
            <translation>How far the alignment searches</translation>
        </message>
        <message>
            <source>genetischen Algorithmus verwenden</source>
            <translation>Use the genetic algorithm</translation>
        </message>
        <message>
            <source>RAW genetischer Algorithmus</source>
            <translation>Search the alignment with a genetic algorithm</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>De-ghosting</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Remove ghosts of moving objects while the images are loaded</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Use the local method</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Judge movement area by area</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Kind of scene for the local method</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Strength of the de-ghosting</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Sharpness of the de-ghosting masks</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>360° panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>The image is a 360° panorama whose left and right edges meet</translation>
        </message>
        <message>
            <source>RAW auf Standardwerte zurücksetzen</source>
            <translation>Reset all options to their defaults</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Always show this window</translation>
        </message>
        <message>
            <source>Tooltip Fenster immer anzeigen</source>
            <translation>Show this window before every image is loaded</translation>
        </message>
        <message>
            <source>RAW Bestätigen</source>
            <translation>Confirm and continue</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe Topic</source>
            <translation>&lt;b&gt;RAW development&lt;/b&gt;&lt;br/&gt;</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe VERSION_NORMAL</source>
            <translation>Choose how images are prepared while they are loaded: the colour space they were recorded in and the white balance of the light. The options apply to every image loaded from now on.</translation>
        </message>
        <message>
            <source>automatisch</source>
            <translation>automatic</translation>
        </message>
        <message>
            <source>Kerzenschein</source>
            <translation>Candlelight</translation>
        </message>
        <message>
            <source>Glühbirne 60 Watt</source>
            <translation>Light bulb 60 watts</translation>
        </message>
        <message>
            <source>Glühbirne 100 Watt</source>
            <translation>Light bulb 100 watts</translation>
        </message>
        <message>
            <source>Glühbirne 200 Watt</source>
            <translation>Light bulb 200 watts</translation>
        </message>
        <message>
            <source>Halogenlampe</source>
            <translation>Halogen lamp</translation>
        </message>
        <message>
            <source>Leuchtstofflampe</source>
            <translation>Fluorescent lamp</translation>
        </message>
        <message>
            <source>Morgen-/Abendsonne</source>
            <translation>Morning/evening sun</translation>
        </message>
        <message>
            <source>Vor-/Nachmittagssonne</source>
            <translation>Forenoon/afternoon sun</translation>
        </message>
        <message>
            <source>Mittagssonne</source>
            <translation>Midday sun</translation>
        </message>
        <message>
            <source>bedeckter Himmel</source>
            <translation>Overcast sky</translation>
        </message>
        <message>
            <source>Nebel</source>
            <translation>Fog</translation>
        </message>
        <message>
            <source>Blauer Himmel (Schatten)</source>
            <translation>Blue sky (shade)</translation>
        </message>
        <message>
            <source>nördliches Himmelslicht</source>
            <translation>Northern skylight</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Listbox</source>
            <translation>Choose the light the image was taken in</translation>
        </message>
        <message>
            <source>Farbtemperatur</source>
            <translation>Temperature</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Temperatur Slider</source>
            <translation>Colour temperature of the light in Kelvin; click or drag on the strip below to choose it</translation>
        </message>
    </context>
    <context>
        <name>HDRRawformatWindow</name>
        <message>
            <source>Rawformat Window Title</source>
            <translation>Supported cameras</translation>
        </message>
        <message>
            <source>Hersteller:</source>
            <translation>Maker:</translation>
        </message>
        <message>
            <source>Tooltip Hersteller wählen</source>
            <translation>Show the cameras of one maker only</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Open in browser</translation>
        </message>
        <message>
            <source>Tooltip Rawformat im Browser öffnen</source>
            <translation>Open this list in the web browser, for example to print it</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Rawformat Window verlassen</source>
            <translation>Close the camera list</translation>
        </message>
        <message>
            <source>alle Hersteller</source>
            <translation>all makers</translation>
        </message>
        <message>
            <source>Rawformat Title</source>
            <translation>Cameras whose RAW files Keenframe develops</translation>
        </message>
        <message>
            <source>Suchfilter</source>
            <translation>Filter</translation>
        </message>
    </context>
    <context>
        <name>HDRShortcutWindow</name>
        <message>
            <source>Shortcut Window Title</source>
            <translation>Keyboard shortcuts</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Open in browser</translation>
        </message>
        <message>
            <source>Tooltip im Browser öffnen</source>
            <translation>Opens this list in your web browser for printing</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Shortcut Window verlassen</source>
            <translation>Close the shortcut list</translation>
        </message>
        <message>
            <source>KEY_Shift</source>
            <translation>Shift</translation>
        </message>
        <message>
            <source>KEY_Alt</source>
            <translation>Alt</translation>
        </message>
        <message>
            <source>KEY_Ctrl</source>
            <translation>Ctrl</translation>
        </message>
        <message>
            <source>KEY_Del</source>
            <translation>Del</translation>
        </message>
        <message>
            <source>KEY_Space</source>
            <translation>Space</translation>
        </message>
        <message>
            <source>KEY_Enter</source>
            <translation>Enter</translation>
        </message>
        <message>
            <source>KEY_Home</source>
            <translation>Home</translation>
        </message>
        <message>
            <source>KEY_End</source>
            <translation>End</translation>
        </message>
        <message>
            <source>Shortcut Title</source>
            <translation>Keyboard shortcuts of Keenframe</translation>
        </message>
        <message>
            <source>Category [Menu]</source>
            <translation>Menu commands</translation>
        </message>
        <message>
            <source>Category [Other]</source>
            <translation>View</translation>
        </message>
        <message>
            <source>Category [HistoryViewer]</source>
            <translation>History browser</translation>
        </message>
        <message>
            <source>Category [StencilPainter]</source>
            <translation>Stencil window</translation>
        </message>
        <message>
            <source>Category [CropWindow]</source>
            <translation>Crop window</translation>
        </message>
        <message>
            <source>[Menu]newprojectact</source>
            <translation>Start page</translation>
        </message>
        <message>
            <source>[Menu]openProjectAct</source>
            <translation>Open project</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAct</source>
            <translation>Save project</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAsAct</source>
            <translation>Save project as</translation>
        </message>
        <message>
            <source>[Menu]loadImageAct</source>
            <translation>Load single image</translation>
        </message>
        <message>
            <source>[Menu]saveResultImageAct</source>
            <translation>Save result image</translation>
        </message>
        <message>
            <source>[Menu]sendResultImageToAct</source>
            <translation>Open result image externally</translation>
        </message>
        <message>
            <source>[Menu]setUndoAct</source>
            <translation>Set undo point</translation>
        </message>
        <message>
            <source>[Menu]timelineWindowAct</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>[Menu]exitAct</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>[Menu]postProcessingAct</source>
            <translation>Tone mapping/post-processing</translation>
        </message>
        <message>
            <source>[Menu]rawDevelopmentAct</source>
            <translation>RAW development</translation>
        </message>
        <message>
            <source>[Menu]restoreDefaultWindowStateAct</source>
            <translation>Reset windows</translation>
        </message>
        <message>
            <source>[Menu]propertiesAct</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>[Menu]homepageAct</source>
            <translation>Home page</translation>
        </message>
        <message>
            <source>[Menu]aboutAct</source>
            <translation>About Keenframe</translation>
        </message>
        <message>
            <source>[Menu]showExifAct</source>
            <translation>Show EXIF</translation>
        </message>
        <message>
            <source>[Menu]showHistogramMenuAct</source>
            <translation>Show histogram</translation>
        </message>
        <message>
            <source>[Menu]showFullscreenAct</source>
            <translation>Show/hide interface</translation>
        </message>
        <message>
            <source>[Menu]frameColorAct</source>
            <translation>Frame colour</translation>
        </message>
        <message>
            <source>[Other]zoomIn</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>[Other]zoomOut</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>[Other]zoomActualSize</source>
            <translation>Actual size (1:1)</translation>
        </message>
        <message>
            <source>[Other]magnifierLock</source>
            <translation>Lock the magnifier</translation>
        </message>
        <message>
            <source>[Menu]createExposureSeriesAct</source>
            <translation>Create exposure series</translation>
        </message>
        <message>
            <source>[Menu]exportExposureSeriesAct</source>
            <translation>Export exposure series</translation>
        </message>
        <message>
            <source>KEY_PgU</source>
            <translation>Page Up</translation>
        </message>
        <message>
            <source>KEY_PgD</source>
            <translation>Page Down</translation>
        </message>
        <message>
            <source>KEY_Up</source>
            <translation>Up arrow</translation>
        </message>
        <message>
            <source>KEY_Down</source>
            <translation>Down arrow</translation>
        </message>
        <message>
            <source>KEY_Left</source>
            <translation>Left arrow</translation>
        </message>
        <message>
            <source>KEY_Right</source>
            <translation>Right arrow</translation>
        </message>
        <message>
            <source>[HistoryViewer]previousPage</source>
            <translation>Previous page</translation>
        </message>
        <message>
            <source>[HistoryViewer]nextPage</source>
            <translation>Next page</translation>
        </message>
        <message>
            <source>[HistoryViewer]toStart</source>
            <translation>To the first entry</translation>
        </message>
        <message>
            <source>[HistoryViewer]toEnd</source>
            <translation>To the last entry</translation>
        </message>
        <message>
            <source>[HistoryViewer]toPrev</source>
            <translation>Previous entry</translation>
        </message>
        <message>
            <source>[HistoryViewer]toNext</source>
            <translation>Next entry</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomIn</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomOut</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>[StencilPainter]moveLeft</source>
            <translation>Move the stencil left</translation>
        </message>
        <message>
            <source>[StencilPainter]moveRight</source>
            <translation>Move the stencil right</translation>
        </message>
        <message>
            <source>[StencilPainter]moveUp</source>
            <translation>Move the stencil up</translation>
        </message>
        <message>
            <source>[StencilPainter]moveDown</source>
            <translation>Move the stencil down</translation>
        </message>
        <message>
            <source>[StencilPainter]selectPrevious</source>
            <translation>Select the previous stencil</translation>
        </message>
        <message>
            <source>[StencilPainter]selectNext</source>
            <translation>Select the next stencil</translation>
        </message>
        <message>
            <source>[StencilPainter]enableStencils</source>
            <translation>Stencils on/off</translation>
        </message>
        <message>
            <source>[StencilPainter]newStencil</source>
            <translation>New stencil</translation>
        </message>
        <message>
            <source>[StencilPainter]deleteSelected</source>
            <translation>Delete the selected stencil</translation>
        </message>
        <message>
            <source>[StencilPainter]sizePlus</source>
            <translation>Larger stencil</translation>
        </message>
        <message>
            <source>[StencilPainter]sizeMinus</source>
            <translation>Smaller stencil</translation>
        </message>
        <message>
            <source>[CropWindow]moveLeft</source>
            <translation>Move the crop left</translation>
        </message>
        <message>
            <source>[CropWindow]moveRight</source>
            <translation>Move the crop right</translation>
        </message>
        <message>
            <source>[CropWindow]moveUp</source>
            <translation>Move the crop up</translation>
        </message>
        <message>
            <source>[CropWindow]moveDown</source>
            <translation>Move the crop down</translation>
        </message>
    </context>
    <context>
        <name>HDRSlider</name>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
    </context>
    <context>
        <name>HDRStatisticWindow</name>
        <message>
            <source>Statistic Window Title</source>
            <translation>Statistics</translation>
        </message>
        <message>
            <source>Statistic Exit</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>tooltip StatistikWindow verlassen</source>
            <translation>Closes the statistics.</translation>
        </message>
    </context>
    <context>
        <name>HDRStyleSelectWindow</name>
        <message>
            <source>Interface Stil anpassen</source>
            <translation>Customise the interface style</translation>
        </message>
        <message>
            <source>Stil anpassen</source>
            <translation>Customise style</translation>
        </message>
        <message>
            <source>Tooltip ColorSelectLabel</source>
            <translation>Click a colour to make it the main colour of the interface.</translation>
        </message>
        <message>
            <source>Tooltip ColorLabel</source>
            <translation>The chosen main colour.</translation>
        </message>
        <message>
            <source>helles Design</source>
            <translation>bright design</translation>
        </message>
        <message>
            <source>Tooltip helles Design</source>
            <translation>Uses a bright background instead of a dark one.</translation>
        </message>
        <message>
            <source>rundes Design</source>
            <translation>round design</translation>
        </message>
        <message>
            <source>Tooltip rundes Design</source>
            <translation>Draws controls with rounded corners.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>tooltip Übernehmen</source>
            <translation>Uses the chosen style.</translation>
        </message>
        <message>
            <source>Verwerfen</source>
            <translation>Discard</translation>
        </message>
        <message>
            <source>tooltip Verwerfen</source>
            <translation>Keeps the previous style.</translation>
        </message>
    </context>
    <context>
        <name>HDRTimelineDockWidget</name>
        <message>
            <source>tooltip Timeline-Punkt einladen</source>
            <translation>Load this timeline point</translation>
        </message>
        <message>
            <source>tooltip Timeline-Punkt löschen</source>
            <translation>Delete this timeline point</translation>
        </message>
        <message>
            <source>Undo-Punkt konnte nicht gelöscht werden: %1</source>
            <translation>The undo point could not be deleted: %1</translation>
        </message>
        <message>
            <source>Undo-Eintrag</source>
            <translation>undo entry</translation>
        </message>
        <message>
            <source>Undo-Einträge</source>
            <translation>undo entries</translation>
        </message>
        <message>
            <source>verfügbar</source>
            <translation>available</translation>
        </message>
        <message>
            <source>Löschen eines Undo-Punktes</source>
            <translation>Delete an undo point</translation>
        </message>
        <message>
            <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
            <translation>Do you really want to delete this undo point?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>HDRTonemappingListWidget</name>
        <message>
            <source>hinzufügen</source>
            <translation>add</translation>
        </message>
    </context>
    <context>
        <name>HDRWelcomeWindow</name>
        <message>
            <source>Willkommen</source>
            <translation>Welcome</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Always show this window</translation>
        </message>
        <message>
            <source>tooltip Checkbox immer anzeigen</source>
            <translation>Show this window at every start</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Welcome verlassen</source>
            <translation>Close the welcome window</translation>
        </message>
    </context>
    <context>
        <name>IExposure</name>
        <message>
            <source>Kritischer Fehler</source>
            <translation>Critical error</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>There is not enough memory available.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
    </context>
    <context>
        <name>ImageHeader</name>
        <message>
            <source>Kein Dateiname angegeben</source>
            <translation>No file name given</translation>
        </message>
        <message>
            <source>Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel).</source>
            <translation>The image is too large (%1 × %2 pixels, at most %3 megapixels).</translation>
        </message>
        <message>
            <source>Datei nicht gefunden</source>
            <translation>File not found</translation>
        </message>
        <message>
            <source>Ist ein Ordner, keine Datei</source>
            <translation>Is a folder, not a file</translation>
        </message>
        <message>
            <source>Datei kann nicht gelesen werden</source>
            <translation>The file cannot be read</translation>
        </message>
        <message>
            <source>Datei ist kein Bild</source>
            <translation>The file is not an image</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar).</source>
            <translation>Not enough memory for %1 × %2 pixels (%3 GB needed, %4 GB available).</translation>
        </message>
        <message>
            <source>ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten.</source>
            <translation>its %1 bytes cannot hold a picture of %2 × %3 pixels.</translation>
        </message>
        <message>
            <source>ihr Bild lässt sich nicht lesen.</source>
            <translation>its picture cannot be read.</translation>
        </message>
        <message>
            <source>sie endet vor dem Ende des Bildes.</source>
            <translation>it ends before the end of the picture.</translation>
        </message>
        <message>
            <source>Datei ist beschädigt oder abgeschnitten:</source>
            <translation>The file is damaged or cut short:</translation>
        </message>
        <message>
            <source>Datei wurde verändert, während sie gelesen wurde.</source>
            <translation>The file was changed while it was being read.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu.</source>
            <translation>The program's decoder (kf_decode) is missing or cannot start; please reinstall Keenframe.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht.</source>
            <translation>The program's decoder (kf_decode) is missing or cannot start.</translation>
        </message>
    </context>
    <context>
        <name>PPOperators.xml</name>
        <message>
            <source>Tonemapping Fattal</source>
            <translation>Tone mapping (gradient domain)</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelTMfattal</source>
            <translation>Compresses the dynamic range by attenuating strong gradients while keeping fine detail.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radius</translation>
        </message>
        <message>
            <source>tooltip TM Radius</source>
            <translation>Size of the neighbourhood the compression looks at.</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>small</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>large</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>tooltip TM Intensität</source>
            <translation>Overall strength of the tone mapping.</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>low</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>high</translation>
        </message>
        <message>
            <source>Lichtkompression</source>
            <translation>Highlight compression</translation>
        </message>
        <message>
            <source>tooltip TM Lichtkompression</source>
            <translation>How strongly bright areas are compressed.</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>low</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>strong</translation>
        </message>
        <message>
            <source>Makrodetail</source>
            <translation>Macro detail</translation>
        </message>
        <message>
            <source>tooltip TM Makrodetail</source>
            <translation>Contrast of large structures.</translation>
        </message>
        <message>
            <source>Mikrodetail</source>
            <translation>Micro detail</translation>
        </message>
        <message>
            <source>tooltip TM Mikrodetail</source>
            <translation>Contrast of fine structures.</translation>
        </message>
        <message>
            <source>Maskierung</source>
            <translation>Masking</translation>
        </message>
        <message>
            <source>tooltip TM Maskierung</source>
            <translation>Strength of the effect by brightness, from the shadows on the left to the highlights on the right.</translation>
        </message>
        <message>
            <source>tooltip LayerEffekt Combo</source>
            <translation>How the operator's result is laid over the image below it.</translation>
        </message>
        <message>
            <source>Geometrie</source>
            <translation>Areas</translation>
        </message>
        <message>
            <source>tooltip Geometry</source>
            <translation>Areas of the image the operator works on.</translation>
        </message>
        <message>
            <source>adaptive Bildschärfe</source>
            <translation>Adaptive sharpness</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelGradientSharpen</source>
            <translation>Sharpens along edges by their gradient and leaves flat areas alone.</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Radius</source>
            <translation>Width of the edges that are sharpened.</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Strength</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Stärke</source>
            <translation>How much the edges are sharpened.</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>weak</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smoothing</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Glättung</source>
            <translation>Smooths the areas between edges.</translation>
        </message>
        <message>
            <source>Artefakte</source>
            <translation>Artefacts</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Artefakt</source>
            <translation>Suppresses halos and overshoot at strong edges.</translation>
        </message>
        <message>
            <source>Rauschreduktion</source>
            <translation>Noise reduction</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Rauschen</source>
            <translation>Keeps noise from being sharpened.</translation>
        </message>
        <message>
            <source>Farbkorrektur</source>
            <translation>Colour correction</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Farbkorrektur</source>
            <translation>Keeps the colours of sharpened edges true.</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Sharpen</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelSharpen</source>
            <translation>Classic sharpening of the whole image.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Stärke</source>
            <translation>How much the image is sharpened.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Maskierung</source>
            <translation>Strength of the sharpening by brightness, from the shadows on the left to the highlights on the right.</translation>
        </message>
        <message>
            <source>lokaler Kontrast</source>
            <translation>Local contrast</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelLocalContrast</source>
            <translation>Raises the contrast of structures of the chosen size.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Radius</source>
            <translation>Size of the structures whose contrast is raised.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Stärke</source>
            <translation>How much the local contrast is raised.</translation>
        </message>
        <message>
            <source>HD-Schärfe</source>
            <translation>HD sharpness</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDSharpen</source>
            <translation>Detail-preserving sharpening that recovers fine texture.</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Stärke</source>
            <translation>How much detail is added.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Qualität</source>
            <translation>Higher quality looks at more neighbours and takes longer.</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>fast</translation>
        </message>
        <message>
            <source>HD-Luminanzschärfe</source>
            <translation>HD luminance sharpness</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDLumSharpen</source>
            <translation>Detail-preserving sharpening of the brightness only, without colour fringes.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Stärke</source>
            <translation>How much detail is added.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Qualität</source>
            <translation>Higher quality looks at more neighbours and takes longer.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Reduce camera shake</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelKernelSharpen</source>
            <translation>Reverses a slight blur of the whole image, as from camera shake or a soft lens.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Radius</source>
            <translation>Size of the blur that is reversed.</translation>
        </message>
        <message>
            <source>Reserve</source>
            <translation>Reserved</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Reserve</source>
            <translation>Not used.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Stärke</source>
            <translation>How much of the correction is applied.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Fineness</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Feinheit</source>
            <translation>Narrows the blur that is reversed, for finer detail.</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>coarse</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fine</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Qualität</source>
            <translation>More iterations give a more exact correction and take longer.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Artefakte</source>
            <translation>Limits overshoot beyond the local brightness range.</translation>
        </message>
        <message>
            <source>Rauschen</source>
            <translation>Noise</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Rauschen</source>
            <translation>How much noise the correction leaves alone.</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>little</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>much</translation>
        </message>
        <message>
            <source>Farbkontrast</source>
            <translation>Colour contrast</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelColorContrast</source>
            <translation>Raises the contrast between neighbouring colours.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Radius</source>
            <translation>Size of the structures whose colour contrast is raised.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Stärke</source>
            <translation>How much the colour contrast is raised.</translation>
        </message>
        <message>
            <source>HD-Rauschreduktion Luminanz</source>
            <translation>HD luminance noise reduction</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelDeNoiseLumHD</source>
            <translation>Removes brightness noise while keeping edges and fine texture.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Stärke</source>
            <translation>How much noise is removed.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Qualität</source>
            <translation>Higher quality looks at more neighbours and takes longer.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Maskierung</source>
            <translation>Strength of the sharpening by brightness, from the shadows on the left to the highlights on the right.</translation>
        </message>
    </context>
    <context>
        <name>PPPreset</name>
        <message>
            <source>Natürlich klar</source>
            <translation>Natural clear</translation>
        </message>
        <message>
            <source>Natürlich sanft</source>
            <translation>Natural soft</translation>
        </message>
        <message>
            <source>Surreal Tiefe</source>
            <translation>Surreal depth</translation>
        </message>
        <message>
            <source>Surreal Glanz</source>
            <translation>Surreal gloss</translation>
        </message>
        <message>
            <source>Landschaft Weite</source>
            <translation>Landscape wide</translation>
        </message>
        <message>
            <source>Landschaft Detail</source>
            <translation>Landscape detail</translation>
        </message>
        <message>
            <source>Architektur Linien</source>
            <translation>Architecture lines</translation>
        </message>
        <message>
            <source>Architektur Struktur</source>
            <translation>Architecture structure</translation>
        </message>
        <message>
            <source>Portrait weich</source>
            <translation>Portrait soft</translation>
        </message>
        <message>
            <source>Portrait klar</source>
            <translation>Portrait clear</translation>
        </message>
        <message>
            <source>Künstlerisch Kontrast</source>
            <translation>Artistic contrast</translation>
        </message>
        <message>
            <source>Künstlerisch Schärfe</source>
            <translation>Artistic sharpness</translation>
        </message>
        <message>
            <source>Buttercream</source>
            <translation>Buttercream</translation>
        </message>
        <message>
            <source>Holga</source>
            <translation>Holga</translation>
        </message>
        <message>
            <source>Orton</source>
            <translation>Orton</translation>
        </message>
        <message>
            <source>Lomo</source>
            <translation>Lomo</translation>
        </message>
        <message>
            <source>Dragan</source>
            <translation>Dragan</translation>
        </message>
        <message>
            <source>Lith Print</source>
            <translation>Lith Print</translation>
        </message>
        <message>
            <source>Infrarot</source>
            <translation>Infrared</translation>
        </message>
        <message>
            <source>High Key</source>
            <translation>High Key</translation>
        </message>
        <message>
            <source>Low Key</source>
            <translation>Low Key</translation>
        </message>
        <message>
            <source>Crossentwicklung</source>
            <translation>Cross Processing</translation>
        </message>
        <message>
            <source>Indian Summer</source>
            <translation>Indian Summer</translation>
        </message>
    </context>
    <context>
        <name>PPPresetCategory</name>
        <message>
            <source>user</source>
            <translation>User</translation>
        </message>
        <message>
            <source>natural</source>
            <translation>Natural</translation>
        </message>
        <message>
            <source>surreal</source>
            <translation>Surreal</translation>
        </message>
        <message>
            <source>landscape</source>
            <translation>Landscape</translation>
        </message>
        <message>
            <source>architecture</source>
            <translation>Architecture</translation>
        </message>
        <message>
            <source>portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>artistic</source>
            <translation>Artistic</translation>
        </message>
        <message>
            <source>style</source>
            <translation>Style</translation>
        </message>
    </context>
    <context>
        <name>Program</name>
        <message>
            <source>VERSION_NAME keenframe</source>
            <translation>Keenframe</translation>
        </message>
        <message>
            <source>keenframe VERSION_NORMAL</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>V1.19.02658</source>
            <translation>V1.19.02658</translation>
        </message>
        <message>
            <source>Homepage URL</source>
            <translation>https://www.keenframe.example/</translation>
        </message>
        <message>
            <source>UpdatePage URL</source>
            <translation>https://www.keenframe.example/updates/</translation>
        </message>
    </context>
    <context>
        <name>ProgressWindowTitle</name>
        <message>
            <source>Nachbearbeitung</source>
            <translation>Post-processing</translation>
        </message>
        <message>
            <source>Nachbearbeitung: %1</source>
            <translation>Post-processing: %1</translation>
        </message>
        <message>
            <source>Bildeinstellungen</source>
            <translation>Image settings</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Noise reduction</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Sharpening</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Loading image</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Saving depth map</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Saving mask</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>RAW development</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Saving project</translation>
        </message>
        <message>
            <source>Undo-Daten bereinigen</source>
            <translation>Clearing undo data</translation>
        </message>
        <message>
            <source>Verlauf aktualisieren</source>
            <translation>Updating history</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Loading project</translation>
        </message>
        <message>
            <source>Bild speichern</source>
            <translation>Saving image</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Batch processing</translation>
        </message>
        <message>
            <source>Neuberechnung</source>
            <translation>Recalculation</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Create exposure series</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Export exposure series</translation>
        </message>
        <message>
            <source>Video</source>
            <translation>Video</translation>
        </message>
        <message>
            <source>Bildsequenz Stapeln</source>
            <translation>Stacking image sequence</translation>
        </message>
        <message>
            <source>Web-Animation</source>
            <translation>Web animation</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Initialisiere System</source>
            <translation>Initialising system</translation>
        </message>
    </context>
    <context>
        <name>Statistic</name>
        <message>
            <source>Statistik</source>
            <translation>Statistics</translation>
        </message>
        <message>
            <source>Programmstarts</source>
            <translation>Program starts</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Loading &amp; saving</translation>
        </message>
        <message>
            <source>Einzelbilder eingeladen</source>
            <translation>Single images loaded</translation>
        </message>
        <message>
            <source>Ergebnisbilder gespeichert</source>
            <translation>Result images saved</translation>
        </message>
        <message>
            <source>Bestehende Projekte eingeladen</source>
            <translation>Existing projects loaded</translation>
        </message>
        <message>
            <source>Neue Projekte angelegt</source>
            <translation>New projects created</translation>
        </message>
        <message>
            <source>Größte geladene Bilddatei (in Megapixel)</source>
            <translation>Largest image loaded (in megapixels)</translation>
        </message>
        <message>
            <source>An externe Programme übertragene Bilddateien</source>
            <translation>Images handed to external programs</translation>
        </message>
        <message>
            <source>Vom Plugin importierte Bilddateien</source>
            <translation>Images imported from the plug-in</translation>
        </message>
        <message>
            <source>Gesicherte Wiederherstellungspunkte</source>
            <translation>Restore points saved</translation>
        </message>
        <message>
            <source>Geladene Wiederherstellungspunkte</source>
            <translation>Restore points loaded</translation>
        </message>
        <message>
            <source>Einzelbilder per Drag &amp; Drop geladen</source>
            <translation>Single images loaded by drag &amp; drop</translation>
        </message>
        <message>
            <source>Projekte per Drag &amp; Drop geladen</source>
            <translation>Projects loaded by drag &amp; drop</translation>
        </message>
        <message>
            <source>Ordner per Drag &amp; Drop geladen</source>
            <translation>Folders loaded by drag &amp; drop</translation>
        </message>
        <message>
            <source>Post-Processing &amp; Voreinstellungen</source>
            <translation>Post-processing &amp; presets</translation>
        </message>
        <message>
            <source>Aufwendigste Berechnung (in Sekunden)</source>
            <translation>Longest calculation (in seconds)</translation>
        </message>
        <message>
            <source>Voreinstellungen erzeugt</source>
            <translation>Presets created</translation>
        </message>
        <message>
            <source>Voreinstellungen gelöscht</source>
            <translation>Presets deleted</translation>
        </message>
        <message>
            <source>Voreinstellungen umbenannt</source>
            <translation>Presets renamed</translation>
        </message>
        <message>
            <source>Modulnutzung</source>
            <translation>Use of the modules</translation>
        </message>
        <message>
            <source>Bilddaten-Browser geöffnet</source>
            <translation>Image browser opened</translation>
        </message>
        <message>
            <source>EXIF-Informationen geöffnet</source>
            <translation>EXIF information opened</translation>
        </message>
        <message>
            <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
            <translation>Scratch &amp; sensor defect correction opened</translation>
        </message>
        <message>
            <source>Verlaufs-Browser geöffnet</source>
            <translation>History browser opened</translation>
        </message>
        <message>
            <source>Grenzpixelanzeige angesehen</source>
            <translation>Clipping display viewed</translation>
        </message>
        <message>
            <source>Einstellungen geöffnet</source>
            <translation>Settings opened</translation>
        </message>
        <message>
            <source>Benchmark geöffnet</source>
            <translation>Benchmark opened</translation>
        </message>
        <message>
            <source>Hilfe geöffnet</source>
            <translation>Help opened</translation>
        </message>
        <message>
            <source>Homepage aufgerufen</source>
            <translation>Homepage visited</translation>
        </message>
        <message>
            <source>Updatepage aufgerufen</source>
            <translation>Update page visited</translation>
        </message>
        <message>
            <source>Info-Fenster angezeigt</source>
            <translation>About window shown</translation>
        </message>
        <message>
            <source>Fenster zurückgesetzt</source>
            <translation>Windows reset</translation>
        </message>
        <message>
            <source>Zusatzfunktionen</source>
            <translation>Additional functions</translation>
        </message>
        <message>
            <source>Eingangsbilddaten zugeschnitten</source>
            <translation>Source images cropped</translation>
        </message>
        <message>
            <source>Belichtungsreihe horizontal gespiegelt</source>
            <translation>Exposure series mirrored horizontally</translation>
        </message>
        <message>
            <source>Belichtungsreihe vertikal gespiegelt</source>
            <translation>Exposure series flipped vertically</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach links rotiert</source>
            <translation>Exposure series rotated left</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach rechts rotiert</source>
            <translation>Exposure series rotated right</translation>
        </message>
        <message>
            <source>Megapixel/Sekunde</source>
            <translation>megapixels/second</translation>
        </message>
    </context>
    <context>
        <name>WindowsRegistryHelper</name>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Keenframe project file</translation>
        </message>
        <message>
            <source>Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.</source>
            <translation>registration database update failed for key '%1'.</translation>
        </message>
        <message>
            <source>Fehler beim Eintragen des Dateityps</source>
            <translation>Error in setting Registry values</translation>
        </message>
    </context>
    <context>
        <name>_QListWidget</name>
        <message>
            <source>aktivieren</source>
            <translation>switch on</translation>
        </message>
        <message>
            <source>deaktivieren</source>
            <translation>switch off</translation>
        </message>
        <message>
            <source>m_pFilterAllActivateAct</source>
            <translation>Switch on all</translation>
        </message>
        <message>
            <source>m_pFilterAllToggleAct</source>
            <translation>Switch on all up to this one</translation>
        </message>
        <message>
            <source>m_pFilterAllSingleAct</source>
            <translation>Switch on only this one</translation>
        </message>
        <message>
            <source>m_pFilterAllDeactivateAct</source>
            <translation>Switch off all</translation>
        </message>
        <message>
            <source>kopieren</source>
            <translation>copy</translation>
        </message>
        <message>
            <source>zurücksetzen</source>
            <translation>reset</translation>
        </message>
        <message>
            <source>zum Listenanfang</source>
            <translation>to the top</translation>
        </message>
        <message>
            <source>zum Listenende</source>
            <translation>to the end</translation>
        </message>
        <message>
            <source>entfernen</source>
            <translation>remove</translation>
        </message>
        <message>
            <source>alle entfernen</source>
            <translation>remove all</translation>
        </message>
    </context>
    <context>
        <name>_QListWidgetWithContextMenu</name>
        <message>
            <source>zurücksetzen</source>
            <translation>reset</translation>
        </message>
    </context>
    <context>
        <name>_QPreviewLabel</name>
        <message>
            <source>Minuten</source>
            <translation>minutes</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>seconds</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minute</translation>
        </message>
        <message>
            <source>Bitte einen Moment Geduld</source>
            <translation>Please wait a moment</translation>
        </message>
        <message>
            <source>ESC zum abbrechen</source>
            <translation>Press ESC to cancel</translation>
        </message>
        <message>
            <source>Vorschaubilder werden erzeugt</source>
            <translation>Creating preview images</translation>
        </message>
        <message>
            <source>Galerie wird erstellt</source>
            <translation>Building the gallery</translation>
        </message>
        <message>
            <source>verbleibende Berechnungszeit</source>
            <translation>Remaining time</translation>
        </message>
    </context>
</TS>
