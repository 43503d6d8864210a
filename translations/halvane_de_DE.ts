<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
    <context>
        <name>Benchmark</name>
        <message>
            <source>%1 logische Kerne</source>
            <translation type="unfinished">%1 logische Kerne</translation>
        </message>
        <message>
            <source>dd.MM.yyyy</source>
            <comment>date format</comment>
            <translation type="unfinished">dd.MM.yyyy</translation>
        </message>
        <message>
            <source>Brillanz</source>
            <translation type="unfinished">Brillanz</translation>
        </message>
        <message>
            <source>Dunst reduzieren</source>
            <translation type="unfinished">Dunst reduzieren</translation>
        </message>
        <message>
            <source>Optimieren &amp; Schärfe</source>
            <translation type="unfinished">Optimieren &amp; Schärfe</translation>
        </message>
        <message>
            <source>Porträtschärfe</source>
            <translation type="unfinished">Porträtschärfe</translation>
        </message>
        <message>
            <source>Verwacklung/Unschärfe</source>
            <translation type="unfinished">Verwacklung/Unschärfe</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation type="unfinished">Benchmark</translation>
        </message>
        <message>
            <source>Ihr Ergebnis</source>
            <translation type="unfinished">Ihr Ergebnis</translation>
        </message>
        <message>
            <source>Marks</source>
            <translation type="unfinished">Marks</translation>
        </message>
    </context>
    <context>
        <name>CCompareDockWidget</name>
        <message>
            <source>Compare Window</source>
            <translation>Vergleichsfenster</translation>
        </message>
        <message>
            <source>tooltip Compare Window Vertikal</source>
            <translation>Senkrechte Teilung: links das Original, rechts das Ergebnis</translation>
        </message>
        <message>
            <source>tooltip Compare Window Horizontal</source>
            <translation>Waagerechte Teilung: oben das Original, unten das Ergebnis</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal1</source>
            <translation>Diagonale Teilung von rechts oben nach links unten</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal2</source>
            <translation>Diagonale Teilung von links oben nach rechts unten</translation>
        </message>
        <message>
            <source>tooltip Compare Window Buffer Flip</source>
            <translation>Die beiden Seiten tauschen</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Toggle</source>
            <translation>Bildpunkte markieren, deren Helligkeit zwischen den beiden Schwellen liegt</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Mode</source>
            <translation>Darstellung der markierten Bildpunkte wählen</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Thresholds</source>
            <translation>Die beiden Schwellen des markierten Helligkeitsbereichs ziehen; Doppelklick setzt eine Schwelle zurück</translation>
        </message>
    </context>
    <context>
        <name>CCropWindow</name>
        <message>
            <source>Crop Window Title</source>
            <translation>Zuschneiden und Beschriften</translation>
        </message>
        <message>
            <source>Crop Window Exposure Series Title</source>
            <translation>Belichtungsreihe zuschneiden</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset Aspect Ratio</source>
            <translation>Den Rahmen auf den größten Rahmen des gewählten Seitenverhältnisses zurücksetzen.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio</source>
            <translation>Seitenverhältnis des Rahmens: frei, wie das Bild, eigene Werte oder ein Foto-, Film-, Papier- oder Bildschirmformat.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value A</source>
            <translation>Breitenanteil des eigenen Seitenverhältnisses (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value B</source>
            <translation>Höhenanteil des eigenen Seitenverhältnisses (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines None</source>
            <translation>Keine Hilfslinien.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
            <translation>Goldener Schnitt: Hilfslinien bei 38,2 % und 61,8 % des Rahmens.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines Drittel</source>
            <translation>Drittelregel: Hilfslinien bei einem und zwei Dritteln des Rahmens.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral</source>
            <translation>Goldene Spirale mit ihren goldenen Rechtecken.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Center Marking</source>
            <translation>Die Mitte des Rahmens markieren.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
            <translation>Die goldene Spirale waagerecht spiegeln.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
            <translation>Die goldene Spirale senkrecht spiegeln.</translation>
        </message>
        <message>
            <source>Texteingabe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Crop Window SubTitle</source>
            <translation>Text, der in das gespeicherte Bild geschrieben wird.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Background</source>
            <translation>Einen dunklen Kasten hinter den Text legen.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Small</source>
            <translation>Kleine Schrift.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Normal</source>
            <translation>Mittlere Schrift.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Large</source>
            <translation>Große Schrift.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Bottom</source>
            <translation>Text am unteren Rand.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Top</source>
            <translation>Text am oberen Rand.</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Crop Window Reset</source>
            <translation>Alle Einstellungen dieses Fensters zurücksetzen.</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation type="unfinished">Speichern</translation>
        </message>
        <message>
            <source>tooltip Crop Window Speichern</source>
            <translation>Das Bild mit diesem Ausschnitt und Text speichern.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation type="unfinished">Übernehmen</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Übernehmen</source>
            <translation>Die Bilder der Belichtungsreihe auf diesen Rahmen zuschneiden.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>tooltip Crop Window Abbrechen</source>
            <translation>Das Fenster schließen, ohne zu speichern.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Abbrechen</source>
            <translation>Das Fenster schließen, ohne zuzuschneiden.</translation>
        </message>
        <message>
            <source>(hoch)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ItemDesc_Aspect_Free</source>
            <translation>Frei</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB_Fixed</source>
            <translation>Wie das Bild</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB</source>
            <translation>Eigenes Verhältnis</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Foto</source>
            <translation>Foto</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
            <translation>Mittelformat 6 x 4,5</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
            <translation>Mittelformat 6 x 6</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
            <translation>Mittelformat 6 x 7</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Gross</source>
            <translation>Mittelformat 6 x 9</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Pocket_Film</source>
            <translation>Pocketfilm</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Instamatic_Filme</source>
            <translation>Instamatic-Film</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
            <translation>Kleinbild-Halbformat</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Minox_Filme</source>
            <translation>Minox-Film</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Portraet</source>
            <translation>Verhältnis</translation>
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
            <translation>Goldener Schnitt</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte</source>
            <translation>Postkarte</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_Gross</source>
            <translation>Postkarte groß</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US</source>
            <translation>US-Postkarte</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
            <translation>US-Postkarte groß</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Monitor</source>
            <translation>Bildschirm</translation>
        </message>
    </context>
    <context>
        <name>CExposureSeries</name>
        <message>
            <source>Drei (-2, 0 EV, +2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fünf (-2 .. 0 EV .. +2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Neun (-4 .. 0 EV .. +4)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>Nur ein Bild kann geladen werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bild ist kleiner als 500 × 500 Pixel.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation type="unfinished">Geisterbildkorrektur</translation>
        </message>
        <message>
            <source>Ermittle Geisterbilder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation type="unfinished">Bildvorbereitung</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speichere Projektdatei.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdatei konnte nicht gespeichert werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt gespeichert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdatei ist ungültig: Anzahl der Belichtungen.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdatei ist ungültig: Bildgröße.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdaten sind unvollständig: </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdaten passen nicht zum gespeicherten Bild: </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdatei ist ungültig: </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wurde erfolgreich ausgerichtet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>erreichte keine Verbesserung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>benötigt keine Ausrichtung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>enthält zu wenig Information</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>enthält einen Leerzeiger</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nicht genug freier Speicher verfügbar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glätte Geisterbildbereiche</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erzeuge Luminanz-Karte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ladevorgang</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilder laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildsequenz stapeln</source>
            <translation>Bildsequenz stapeln</translation>
        </message>
        <message>
            <source>Welche Art von Bildern wollen Sie stapeln?</source>
            <translation>Welche Art von Bildern wollen Sie stapeln?</translation>
        </message>
        <message>
            <source>Darkframes</source>
            <translation>Darkframes</translation>
        </message>
        <message>
            <source>Flatframes</source>
            <translation>Flatframes</translation>
        </message>
        <message>
            <source>Lightframes</source>
            <translation>Lightframes</translation>
        </message>
    </context>
    <context>
        <name>CGeometryPainter</name>
        <message>
            <source>%</source>
            <translation type="unfinished">%</translation>
        </message>
        <message>
            <source>Rundung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Raute</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rechteck</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Schärfe</source>
            <translation type="unfinished">Schärfe</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Scharf</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stärke</source>
            <translation type="unfinished">Stärke</translation>
        </message>
        <message>
            <source>Gering</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hoch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reset</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Exponent</source>
            <translation>Form der gewählten Maske, von der Raute über die Ellipse bis zum Rechteck.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Sharpness</source>
            <translation>Rand der gewählten Maske: weich läuft sanft aus, scharf gibt eine flache Mitte und einen steilen Rand.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Intensity</source>
            <translation>Wie stark die gewählte Maske den Effekt hinzufügt oder wegnimmt.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Reset</source>
            <translation>Alle Masken dieses Effekts löschen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Beenden</source>
            <translation>Fenster schließen; alle Änderungen sind bereits übernommen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Positive</source>
            <translation>Eine Maske hinzufügen, in der der Effekt wirkt.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Negative</source>
            <translation>Eine Maske hinzufügen, in der der Effekt entfernt wird.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert Selected</source>
            <translation>Die gewählte Maske von hinzufügend zu entfernend umkehren und zurück.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Duplicate Selected</source>
            <translation>Die gewählte Maske in die Bildmitte kopieren.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Delete Selected</source>
            <translation>Die gewählte Maske löschen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert All</source>
            <translation>Alle Masken umkehren.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries None</source>
            <translation>Das Bild ohne Maske zeigen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries Single</source>
            <translation>Die Maske der gewählten oder berührten Form zeigen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries All</source>
            <translation>Die Maske aller Formen zeigen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Next Geometry</source>
            <translation>Die nächste Maske wählen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Previous Geometry</source>
            <translation>Die vorige Maske wählen.</translation>
        </message>
        <message>
            <source>Geometry Painter</source>
            <translation>Maskenformen</translation>
        </message>
    </context>
    <context>
        <name>CRawModule</name>
        <message>
            <source>Raw Adjust Window</source>
            <translation>RAW-Anpassung</translation>
        </message>
        <message>
            <source>Unbearbeitet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Defaults</source>
            <translation>Alle Werte auf ihre Standardwerte zurücksetzen</translation>
        </message>
        <message>
            <source>Anwenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Anwenden</source>
            <translation>Alle Belichtungen der Serie mit diesen Werten entwickeln</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Schließen</source>
            <translation>Das Fenster schließen, ohne zu entwickeln</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation type="unfinished">Einstellungen zurücksetzen</translation>
        </message>
        <message>
            <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleCheckBoxDescContainer</name>
        <message>
            <source>Automatisch einpassen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window DistortionAutofit</source>
            <translation>Das korrigierte Bild automatisch in den Rahmen einpassen</translation>
        </message>
        <message>
            <source>360-Grad Panorama-Modus</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window PanoramaMode</source>
            <translation>Das Bild als 360-Grad-Panorama behandeln, dessen linker und rechter Rand aneinanderstoßen</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleControls</name>
        <message>
            <source>tooltip Raw Adjust Window Grid</source>
            <translation>Ein Gitter über der Vorschau zeigen, um Linien zu beurteilen</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Size</source>
            <translation>Abstand der Gitterlinien</translation>
        </message>
        <message>
            <source>Sichtbarkeit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Visibility</source>
            <translation>Deckkraft der Gitterlinien</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation type="unfinished">Farbe</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
            <translation>Ein neutrales Grau in der Vorschau wählen, um den Weißabgleich zu setzen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
            <translation>Die Weißabgleich-Farbe zurücksetzen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Group Defaults</source>
            <translation>Die Werte dieser Gruppe auf ihre Standardwerte zurücksetzen</translation>
        </message>
        <message>
            <source>Bereich zurücksetzen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleExposure</name>
        <message>
            <source>Masterbild</source>
            <translation>Masterbild</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleOptions</name>
        <message>
            <source>tooltip Raw Adjust Window Preview Mode</source>
            <translation>Vorschaumodus: das verkleinerte Vorschaubild entwickeln (schnell); aus: das ganze Bild entwickeln</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Smooth Transform</source>
            <translation>Geglättete Darstellung des skalierten Bildes</translation>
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
            <translation>Zoom vom eingepassten Bild bis zu zehn Bildschirmpunkten je Bildpunkt</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleProfileControls</name>
        <message>
            <source>Unbekannte Kamera</source>
            <translation type="unfinished">Unbekannte Kamera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Profile</source>
            <translation>Werte auf die im Profil gespeicherten zurücksetzen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window List Of Profiles</source>
            <translation>Kameraprofile: gespeicherte Werte je Kamera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Save Profile</source>
            <translation>Aktuelle Werte im Profil speichern</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Set Auto Profile</source>
            <translation>Das Profil der Kamera wählen, mit der dieses Bild aufgenommen wurde</translation>
        </message>
        <message>
            <source>Profile (%1):</source>
            <translation>Profile (%1):</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Einstellungen zurücksetzen</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
            <translation>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Einstellungen speichern</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen gespeichert werden?</source>
            <translation>Sollen die Einstellungen gespeichert werden?</translation>
        </message>
        <message>
            <source>Profil speichern</source>
            <translation>Profil speichern</translation>
        </message>
        <message>
            <source>Soll das Profil gespeichert werden?</source>
            <translation>Soll das Profil gespeichert werden?</translation>
        </message>
        <message>
            <source>Das Profil konnte nicht gespeichert werden:
%1</source>
            <translation>Das Profil konnte nicht gespeichert werden:
%1</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Nein</translation>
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
            <translation>Alle Gruppen zeigen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Category Selector %1</source>
            <translation>Nur die Gruppe %1 zeigen</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSliderDescContainer</name>
        <message>
            <source>Temperatur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>kalt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>warm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
            <translation>Farbtemperatur des Lichts in Kelvin</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gering</source>
            <translation type="unfinished">gering</translation>
        </message>
        <message>
            <source>hoch </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
            <translation>Qualität der Rauschminderung; höher dauert länger</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>niedrig</source>
            <translation type="unfinished">niedrig</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
            <translation>Stärke der Rauschminderung</translation>
        </message>
        <message>
            <source>Farbwolken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
            <translation>Entfernt farbige Rauschwolken</translation>
        </message>
        <message>
            <source>Banding</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
            <translation>Entfernt Streifen der Sensorauslesung</translation>
        </message>
        <message>
            <source>Glätten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>rau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>glatt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
            <translation>Glättet gleichmäßige Flächen</translation>
        </message>
        <message>
            <source>Hotpixel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>scharf</source>
            <translation type="unfinished">scharf</translation>
        </message>
        <message>
            <source>weich</source>
            <translation type="unfinished">weich</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
            <translation>Entfernt einzelne helle defekte Pixel</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
            <translation>Schärft feine Kanten</translation>
        </message>
        <message>
            <source>Cyan/Rot</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cyan</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rot</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
            <translation>Verschiebt alle Farben zwischen Cyan und Rot</translation>
        </message>
        <message>
            <source>Magenta/Grün</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Magenta</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Grün</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
            <translation>Verschiebt alle Farben zwischen Magenta und Grün</translation>
        </message>
        <message>
            <source>Gelb/Blau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Gelb</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Blau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
            <translation>Verschiebt alle Farben zwischen Gelb und Blau</translation>
        </message>
        <message>
            <source>Weiß</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>dunkel</source>
            <translation type="unfinished">dunkel</translation>
        </message>
        <message>
            <source>hell</source>
            <translation type="unfinished">hell</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
            <translation>Helligkeit der Lichter</translation>
        </message>
        <message>
            <source>-</source>
            <translation type="unfinished">-</translation>
        </message>
        <message>
            <source>+</source>
            <translation type="unfinished">+</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß CyanRot</source>
            <translation>Verschiebt die Lichter zwischen Cyan und Rot</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
            <translation>Verschiebt die Lichter zwischen Magenta und Grün</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
            <translation>Verschiebt die Lichter zwischen Gelb und Blau</translation>
        </message>
        <message>
            <source>Schwarz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
            <translation>Helligkeit der Schatten</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
            <translation>Verschiebt die Schatten zwischen Cyan und Rot</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
            <translation>Verschiebt die Schatten zwischen Magenta und Grün</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
            <translation>Verschiebt die Schatten zwischen Gelb und Blau</translation>
        </message>
        <message>
            <source>Brillianz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>normal</source>
            <translation type="unfinished">normal</translation>
        </message>
        <message>
            <source>brilliant</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
            <translation>Gibt matten Bildern Brillanz</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation type="unfinished">Helligkeit</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
            <translation>Gesamthelligkeit</translation>
        </message>
        <message>
            <source>Dynamische Helligkeit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
            <translation>Hellt die Mitteltöne auf oder dunkelt sie ab und behält Schwarz und Weiß</translation>
        </message>
        <message>
            <source>Kontrast</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
            <translation>Gesamtkontrast</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>dunkler</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>heller</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schatten</source>
            <translation>Helligkeit der dunklen Bereiche</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Lichter</source>
            <translation>Helligkeit der hellen Bereiche</translation>
        </message>
        <message>
            <source>Schwarzpunkt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>schwarz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>grau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
            <translation>Tonwert, der reines Schwarz wird</translation>
        </message>
        <message>
            <source>Weißpunkt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>weiß</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
            <translation>Tonwert, der reines Weiß wird</translation>
        </message>
        <message>
            <source>Klarheit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>klar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit</source>
            <translation>Lokaler Kontrast größerer Strukturen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
            <translation>Klarheit in den Schatten</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
            <translation>Klarheit in den Mitteltönen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
            <translation>Klarheit in den Lichtern</translation>
        </message>
        <message>
            <source>Mikrodetails</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
            <translation>Kontrast der feinsten Details</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
            <translation>Mikrodetails in den Schatten</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
            <translation>Mikrodetails in den Mitteltönen</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
            <translation>Mikrodetails in den Lichtern</translation>
        </message>
        <message>
            <source>Beugung Grün</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
            <translation>Verschiebt den Grünkanal gegen die anderen, um Farbsäume zu korrigieren</translation>
        </message>
        <message>
            <source>Beugung Blau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
            <translation>Verschiebt den Blaukanal gegen die anderen, um Farbsäume zu korrigieren</translation>
        </message>
        <message>
            <source>Beugung Rot</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
            <translation>Verschiebt den Rotkanal gegen die anderen, um Farbsäume zu korrigieren</translation>
        </message>
        <message>
            <source>Aberrationsk.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
            <translation>Entfernt Farbsäume an Kanten</translation>
        </message>
        <message>
            <source>Farbdynamik</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
            <translation>Verstärkt schwache Farben mehr als kräftige</translation>
        </message>
        <message>
            <source>Leuchtkraft</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
            <translation>Sättigung aller Farben</translation>
        </message>
        <message>
            <source>farblos</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>farbig</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Schatten</source>
            <translation>Sättigung in den Schatten</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Lichter</source>
            <translation>Sättigung in den Lichtern</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Rot</source>
            <translation>Stärke der Rottöne</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Orange</source>
            <translation>Stärke der Orangetöne</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Gelb</source>
            <translation>Stärke der Gelbtöne</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Grün</source>
            <translation>Stärke der Grüntöne</translation>
        </message>
        <message>
            <source>Himmelblau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Himmelblau</source>
            <translation>Stärke der Himmelblautöne</translation>
        </message>
        <message>
            <source>Königsblau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Königsblau</source>
            <translation>Stärke der Königsblautöne</translation>
        </message>
        <message>
            <source>Violett</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Violett</source>
            <translation>Stärke der Violetttöne</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Magenta</source>
            <translation>Stärke der Magentatöne</translation>
        </message>
        <message>
            <source>Randlicht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
            <translation>Dunkelt die Ecken ab oder hellt sie auf</translation>
        </message>
        <message>
            <source>Linsenkorrektur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kissen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
            <translation>Korrigiert tonnen- oder kissenförmige Verzeichnung des Objektivs</translation>
        </message>
        <message>
            <source>Drehung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>links</source>
            <translation type="unfinished">links</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation type="unfinished">rechts</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
            <translation>Dreht das Bild</translation>
        </message>
        <message>
            <source>Vertikal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>vorn</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>hinten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
            <translation>Kippt das Bild nach vorn oder hinten</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
            <translation>Schwenkt das Bild nach links oder rechts</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation type="unfinished">Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>größer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
            <translation>Vergrößert oder verkleinert das Bild</translation>
        </message>
        <message>
            <source>Trapez L-R</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
            <translation>Trapezkorrektur zwischen links und rechts</translation>
        </message>
        <message>
            <source>Trapez O-U</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>oben</source>
            <translation type="unfinished">oben</translation>
        </message>
        <message>
            <source>unten</source>
            <translation type="unfinished">unten</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
            <translation>Trapezkorrektur zwischen oben und unten</translation>
        </message>
        <message>
            <source>Strecken L-R</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
            <translation>Streckt das Bild nach links oder rechts</translation>
        </message>
        <message>
            <source>Strecken O-U</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
            <translation>Streckt das Bild nach oben oder unten</translation>
        </message>
        <message>
            <source>Aspekt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>schmal</source>
            <translation type="unfinished">schmal</translation>
        </message>
        <message>
            <source>breit</source>
            <translation type="unfinished">breit</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
            <translation>Ändert das Seitenverhältnis</translation>
        </message>
        <message>
            <source>Verschiebung L-R</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>rechts </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
            <translation>Verschiebt das Bild nach links oder rechts</translation>
        </message>
        <message>
            <source>Verschiebung O-U</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
            <translation>Verschiebt das Bild nach oben oder unten</translation>
        </message>
        <message>
            <source>Dunst &amp; Nebel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX DunstNebel</source>
            <translation>Entfernt Dunst und Nebel</translation>
        </message>
        <message>
            <source>Spitzlichter retten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
            <translation>Rettet ausgefressene Spitzlichter</translation>
        </message>
        <message>
            <source>Sepia</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Sepia</source>
            <translation>Tönt das Bild in Sepia</translation>
        </message>
        <message>
            <source>Filmkorn</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Filmkorn</source>
            <translation>Fügt Filmkorn hinzu</translation>
        </message>
        <message>
            <source>Verlauf oben</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
            <translation>Verlaufsfilter von oben</translation>
        </message>
        <message>
            <source>Verlauf unten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
            <translation>Verlaufsfilter von unten</translation>
        </message>
        <message>
            <source>Verlauf links</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Links</source>
            <translation>Verlaufsfilter von links</translation>
        </message>
        <message>
            <source>Verlauf rechts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
            <translation>Verlaufsfilter von rechts</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSpinBoxDescContainer</name>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
            <translation>Pegel des roten, grünen und blauen Kanals</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleValueContainer</name>
        <message>
            <source>Weißabgleich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Entrauschen / Schärfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Farbbalance</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Detail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Farbe</source>
            <translation type="unfinished">Farbe</translation>
        </message>
        <message>
            <source>Palette</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verzeichnung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FX</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Allgemein</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CSRCompareWindow</name>
        <message>
            <source>Vergleich</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CSePa_CentralControls</name>
        <message>
            <source>Textur auswählen (Esc schließt)</source>
            <translation type="unfinished">Textur auswählen (Esc schließt)</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MainControls</name>
        <message>
            <source>Übersicht</source>
            <translation type="unfinished">Übersicht</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation type="unfinished">1:1</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation type="unfinished">Originalgröße</translation>
        </message>
        <message>
            <source>Vorher</source>
            <translation type="unfinished">Vorher</translation>
        </message>
        <message>
            <source>Das unbearbeitete Bild zeigen</source>
            <translation type="unfinished">Das unbearbeitete Bild zeigen</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation type="unfinished">Zoom</translation>
        </message>
        <message>
            <source>ganzes Bild</source>
            <translation type="unfinished">ganzes Bild</translation>
        </message>
        <message>
            <source>10:1</source>
            <translation type="unfinished">10:1</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskControls</name>
        <message>
            <source>Masken</source>
            <translation type="unfinished">Masken</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation type="unfinished">Standard</translation>
        </message>
        <message>
            <source>Komposit</source>
            <translation type="unfinished">Komposit</translation>
        </message>
        <message>
            <source>Textur</source>
            <translation type="unfinished">Textur</translation>
        </message>
        <message>
            <source>Aktiv</source>
            <translation type="unfinished">Aktiv</translation>
        </message>
        <message>
            <source>Maske ein- oder ausschalten</source>
            <translation type="unfinished">Maske ein- oder ausschalten</translation>
        </message>
        <message>
            <source>Entfernen</source>
            <translation type="unfinished">Entfernen</translation>
        </message>
        <message>
            <source>Maske mit allen Einstellungen löschen</source>
            <translation type="unfinished">Maske mit allen Einstellungen löschen</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation type="unfinished">Intensität</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>Rückgängig</source>
            <translation type="unfinished">Rückgängig</translation>
        </message>
        <message>
            <source>Verkleinern</source>
            <translation type="unfinished">Verkleinern</translation>
        </message>
        <message>
            <source>Stark verkleinern</source>
            <translation type="unfinished">Stark verkleinern</translation>
        </message>
        <message>
            <source>Vergrößern</source>
            <translation type="unfinished">Vergrößern</translation>
        </message>
        <message>
            <source>Stark vergrößern</source>
            <translation type="unfinished">Stark vergrößern</translation>
        </message>
        <message>
            <source>Weichzeichnen</source>
            <translation type="unfinished">Weichzeichnen</translation>
        </message>
        <message>
            <source>Stark weichzeichnen</source>
            <translation type="unfinished">Stark weichzeichnen</translation>
        </message>
        <message>
            <source>Umkehren</source>
            <translation type="unfinished">Umkehren</translation>
        </message>
        <message>
            <source>Leeren</source>
            <translation type="unfinished">Leeren</translation>
        </message>
        <message>
            <source>Kopieren</source>
            <translation type="unfinished">Kopieren</translation>
        </message>
        <message>
            <source>Einfügen</source>
            <translation type="unfinished">Einfügen</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation type="unfinished">Speichern</translation>
        </message>
        <message>
            <source>Laden</source>
            <translation type="unfinished">Laden</translation>
        </message>
        <message>
            <source>Kompositbild</source>
            <translation type="unfinished">Kompositbild</translation>
        </message>
        <message>
            <source>Bild für die Maske einladen</source>
            <translation type="unfinished">Bild für die Maske einladen</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation type="unfinished">Zoom</translation>
        </message>
        <message>
            <source>klein</source>
            <translation type="unfinished">klein</translation>
        </message>
        <message>
            <source>groß</source>
            <translation type="unfinished">groß</translation>
        </message>
        <message>
            <source>Horizontal verschieben</source>
            <translation type="unfinished">Horizontal verschieben</translation>
        </message>
        <message>
            <source>links</source>
            <translation type="unfinished">links</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation type="unfinished">rechts</translation>
        </message>
        <message>
            <source>Vertikal verschieben</source>
            <translation type="unfinished">Vertikal verschieben</translation>
        </message>
        <message>
            <source>oben</source>
            <translation type="unfinished">oben</translation>
        </message>
        <message>
            <source>unten</source>
            <translation type="unfinished">unten</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation type="unfinished">Helligkeit</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation type="unfinished">dunkel</translation>
        </message>
        <message>
            <source>hell</source>
            <translation type="unfinished">hell</translation>
        </message>
        <message>
            <source>Seitenverhältnis</source>
            <translation type="unfinished">Seitenverhältnis</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation type="unfinished">schmal</translation>
        </message>
        <message>
            <source>breit</source>
            <translation type="unfinished">breit</translation>
        </message>
        <message>
            <source>Kacheln</source>
            <translation type="unfinished">Kacheln</translation>
        </message>
        <message>
            <source>Auto-Seitenverhältnis</source>
            <translation type="unfinished">Auto-Seitenverhältnis</translation>
        </message>
        <message>
            <source>Horizontal spiegeln</source>
            <translation type="unfinished">Horizontal spiegeln</translation>
        </message>
        <message>
            <source>Vertikal spiegeln</source>
            <translation type="unfinished">Vertikal spiegeln</translation>
        </message>
        <message>
            <source>Standardwerte</source>
            <translation type="unfinished">Standardwerte</translation>
        </message>
        <message>
            <source>Textur auswählen</source>
            <translation type="unfinished">Textur auswählen</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation type="unfinished">Skalierung</translation>
        </message>
        <message>
            <source>fein</source>
            <translation type="unfinished">fein</translation>
        </message>
        <message>
            <source>grob</source>
            <translation type="unfinished">grob</translation>
        </message>
        <message>
            <source>Glanz</source>
            <translation type="unfinished">Glanz</translation>
        </message>
        <message>
            <source>matt</source>
            <translation type="unfinished">matt</translation>
        </message>
        <message>
            <source>glänzend</source>
            <translation type="unfinished">glänzend</translation>
        </message>
        <message>
            <source>Bildstruktur</source>
            <translation type="unfinished">Bildstruktur</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation type="unfinished">wenig</translation>
        </message>
        <message>
            <source>viel</source>
            <translation type="unfinished">viel</translation>
        </message>
        <message>
            <source>Verzerrung horizontal</source>
            <translation type="unfinished">Verzerrung horizontal</translation>
        </message>
        <message>
            <source>Verzerrung vertikal</source>
            <translation type="unfinished">Verzerrung vertikal</translation>
        </message>
        <message>
            <source>Farbquelle</source>
            <translation type="unfinished">Farbquelle</translation>
        </message>
        <message>
            <source>Bild</source>
            <translation type="unfinished">Bild</translation>
        </message>
        <message>
            <source>Maske löschen</source>
            <translation type="unfinished">Maske Löschen</translation>
        </message>
        <message>
            <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
            <translation type="unfinished">Soll die Maske inklusive aller Einstellungen gelöscht werden?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
        <message>
            <source>mask_composite_1</source>
            <translation>Komposit 1</translation>
        </message>
        <message>
            <source>mask_composite_2</source>
            <translation>Komposit 2</translation>
        </message>
        <message>
            <source>mask_composite_3</source>
            <translation>Komposit 3</translation>
        </message>
        <message>
            <source>mask_composite_4</source>
            <translation>Komposit 4</translation>
        </message>
        <message>
            <source>mask_texture_1</source>
            <translation>Textur 1</translation>
        </message>
        <message>
            <source>mask_texture_2</source>
            <translation>Textur 2</translation>
        </message>
        <message>
            <source>mask_texture_3</source>
            <translation>Textur 3</translation>
        </message>
        <message>
            <source>mask_texture_4</source>
            <translation>Textur 4</translation>
        </message>
        <message>
            <source>mask_texture_5</source>
            <translation>Textur 5</translation>
        </message>
        <message>
            <source>mask_texture_6</source>
            <translation>Textur 6</translation>
        </message>
        <message>
            <source>mask_texture_7</source>
            <translation>Textur 7</translation>
        </message>
        <message>
            <source>mask_texture_8</source>
            <translation>Textur 8</translation>
        </message>
        <message>
            <source>mask_texture_9</source>
            <translation>Textur 9</translation>
        </message>
        <message>
            <source>mask_texture_10</source>
            <translation>Textur 10</translation>
        </message>
        <message>
            <source>mask_texture_11</source>
            <translation>Textur 11</translation>
        </message>
        <message>
            <source>mask_texture_12</source>
            <translation>Textur 12</translation>
        </message>
        <message>
            <source>mask_texture_13</source>
            <translation>Textur 13</translation>
        </message>
        <message>
            <source>mask_texture_14</source>
            <translation>Textur 14</translation>
        </message>
        <message>
            <source>mask_texture_15</source>
            <translation>Textur 15</translation>
        </message>
        <message>
            <source>mask_texture_16</source>
            <translation>Textur 16</translation>
        </message>
        <message>
            <source>mask_standard_originalblend</source>
            <translation>Original einblenden</translation>
        </message>
        <message>
            <source>mask_standard_expose_pos</source>
            <translation>Belichtung senken</translation>
        </message>
        <message>
            <source>mask_standard_expose_neg</source>
            <translation>Belichtung erhöhen</translation>
        </message>
        <message>
            <source>mask_standard_colorize_pos</source>
            <translation>Mehr Farbe</translation>
        </message>
        <message>
            <source>mask_standard_colorize_neg</source>
            <translation>Weniger Farbe</translation>
        </message>
        <message>
            <source>mask_standard_hueshift</source>
            <translation>Farbton verschieben</translation>
        </message>
        <message>
            <source>mask_standard_sharpen</source>
            <translation>Schärfen</translation>
        </message>
        <message>
            <source>mask_standard_blur</source>
            <translation>Weichzeichnen</translation>
        </message>
        <message>
            <source>mask_standard_details_pos</source>
            <translation>Mehr Details</translation>
        </message>
        <message>
            <source>mask_standard_details_neg</source>
            <translation>Weniger Details</translation>
        </message>
        <message>
            <source>mask_standard_contrast_pos</source>
            <translation>Mehr Kontrast</translation>
        </message>
        <message>
            <source>mask_standard_contrast_neg</source>
            <translation>Weniger Kontrast</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskDisplayControls</name>
        <message>
            <source>Maskenanzeige</source>
            <translation type="unfinished">Maskenanzeige</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation type="unfinished">Deckkraft</translation>
        </message>
        <message>
            <source>durchsichtig</source>
            <translation type="unfinished">durchsichtig</translation>
        </message>
        <message>
            <source>deckend</source>
            <translation type="unfinished">deckend</translation>
        </message>
        <message>
            <source>Aus</source>
            <translation type="unfinished">Aus</translation>
        </message>
        <message>
            <source>Maske ausblenden</source>
            <translation type="unfinished">Maske ausblenden</translation>
        </message>
        <message>
            <source>Voll</source>
            <translation type="unfinished">Voll</translation>
        </message>
        <message>
            <source>Maske voll deckend zeigen</source>
            <translation type="unfinished">Maske voll deckend zeigen</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PageControls</name>
        <message>
            <source>Übernehmen</source>
            <translation type="unfinished">Übernehmen</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PaintControls</name>
        <message>
            <source>Werkzeuge</source>
            <translation type="unfinished">Werkzeuge</translation>
        </message>
        <message>
            <source>Maske malen</source>
            <translation type="unfinished">Maske malen</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke malen</source>
            <translation type="unfinished">Maske bis zur Stärke malen</translation>
        </message>
        <message>
            <source>Maske radieren</source>
            <translation type="unfinished">Maske radieren</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke radieren</source>
            <translation type="unfinished">Maske bis zur Stärke radieren</translation>
        </message>
        <message>
            <source>Maske glätten</source>
            <translation type="unfinished">Maske glätten</translation>
        </message>
        <message>
            <source>Maske aus Farbe oder Helligkeit</source>
            <translation type="unfinished">Maske aus Farbe oder Helligkeit</translation>
        </message>
        <message>
            <source>Maske füllen</source>
            <translation type="unfinished">Maske füllen</translation>
        </message>
        <message>
            <source>Pinsel:</source>
            <translation type="unfinished">Pinsel:</translation>
        </message>
        <message>
            <source>Füllen</source>
            <translation type="unfinished">Füllen</translation>
        </message>
        <message>
            <source>Strahlen</source>
            <translation type="unfinished">Strahlen</translation>
        </message>
        <message>
            <source>Quelle:</source>
            <translation type="unfinished">Quelle:</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation type="unfinished">Farbe</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation type="unfinished">Helligkeit</translation>
        </message>
        <message>
            <source>Pinselgröße</source>
            <translation type="unfinished">Pinselgröße</translation>
        </message>
        <message>
            <source>klein</source>
            <translation type="unfinished">klein</translation>
        </message>
        <message>
            <source>groß</source>
            <translation type="unfinished">groß</translation>
        </message>
        <message>
            <source>Toleranz</source>
            <translation type="unfinished">Toleranz</translation>
        </message>
        <message>
            <source>gering</source>
            <translation type="unfinished">gering</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation type="unfinished">Stärke</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>Kantenerkennung</source>
            <translation type="unfinished">Kantenerkennung</translation>
        </message>
        <message>
            <source>streng</source>
            <translation type="unfinished">streng</translation>
        </message>
        <message>
            <source>locker</source>
            <translation type="unfinished">locker</translation>
        </message>
        <message>
            <source>Weichheit</source>
            <translation type="unfinished">Weichheit</translation>
        </message>
        <message>
            <source>hart</source>
            <translation type="unfinished">hart</translation>
        </message>
        <message>
            <source>weich</source>
            <translation type="unfinished">weich</translation>
        </message>
    </context>
    <context>
        <name>CSelectivePainter</name>
        <message>
            <source>Selektives Zeichnen</source>
            <translation type="unfinished">Selektives Zeichnen</translation>
        </message>
        <message>
            <source>Critical Error</source>
            <translation>Kritischer Fehler</translation>
        </message>
        <message>
            <source>A system error has occurred: %1.</source>
            <translation>Ein Systemfehler ist aufgetreten: %1.</translation>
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
            <translation>Bildsequenz-Player</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Enable Image Blend</source>
            <translation>Aufeinanderfolgende Bilder überblenden</translation>
        </message>
        <message>
            <source>Gewichtung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>-</source>
            <translation type="unfinished">-</translation>
        </message>
        <message>
            <source>+</source>
            <translation type="unfinished">+</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Weight Blend</source>
            <translation>Wie stark die Gewichtung der Bilder gezeigt wird</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode PingPong</source>
            <translation>Vor und zurück abspielen</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Forward</source>
            <translation>Vorwärts in einer Schleife abspielen</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Backward</source>
            <translation>Rückwärts in einer Schleife abspielen</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Play Pause</source>
            <translation>Abspielen oder anhalten</translation>
        </message>
        <message>
            <source>Geschwindigkeit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Sequence Player Window Speed</source>
            <translation>Abspielgeschwindigkeit</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Defaults</source>
            <translation>Zurück zu den Standardeinstellungen</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Sequence Player Window Close</source>
            <translation>Den Player schließen</translation>
        </message>
    </context>
    <context>
        <name>CStencilPainter</name>
        <message>
            <source>Zoom</source>
            <translation type="unfinished">Zoom</translation>
        </message>
        <message>
            <source>-</source>
            <translation type="unfinished">-</translation>
        </message>
        <message>
            <source>+</source>
            <translation type="unfinished">+</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Selektierter Bereich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Korrektureinheiten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Alle Korrekturen löschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
        <message>
            <source>Korrektur löschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stencil Painter</source>
            <translation>Kratzer- und Sensorfehlerkorrektur</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Zoom</source>
            <translation>Die Ansicht vergrößern; Korrekturen lassen sich setzen, sobald die Ansicht groß genug ist.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Variation</source>
            <translation>Die örtliche Bildunruhe zeigen: Flicken, die sich nicht einfügen, fallen auf.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Variation Intensity</source>
            <translation>Stärke der Unruhe-Ansicht.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Active</source>
            <translation>Das Bild mit oder ohne Korrekturen zeigen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Sources</source>
            <translation>Zeigen, woher jede Korrektur ihren Flicken nimmt.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Recalc All</source>
            <translation>Für jede Korrektur mit automatischer Quelle die beste Quelle neu suchen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete All</source>
            <translation>Alle Korrekturen löschen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil</source>
            <translation>Mit dem nächsten Klick ins Bild eine neue Korrektur setzen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil Size</source>
            <translation>Größe der nächsten neuen Korrektur.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Size</source>
            <translation>Größe der gewählten Korrektur.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Best Match</source>
            <translation>Die Quelle der gewählten Korrektur wieder automatisch suchen lassen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete</source>
            <translation>Die gewählte Korrektur löschen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Finish</source>
            <translation>Fenster schließen; die Korrekturen werden auf das Ergebnis angewendet.</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_InfoAera</name>
        <message>
            <source>Gezoomtes Bild</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Originales Bild</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CSuRe_PageControls</name>
        <message>
            <source>Verwerfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speichern</source>
            <translation type="unfinished">Speichern</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_TopControls</name>
        <message>
            <source>Geteilt: Zoom links</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Geteilt: Zoom rechts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nebeneinander: Zoom links</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nebeneinander: Zoom rechts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Weich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Übersicht</source>
            <translation type="unfinished">Übersicht</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Am Zeiger</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Neben dem Zeiger</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CTextureSelector</name>
        <message>
            <source>Texture Selector</source>
            <translation>Textur wählen</translation>
        </message>
    </context>
    <context>
        <name>HDRAboutWindow</name>
        <message>
            <source>Über Keenframe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>keenframe About copyright text &amp; links</source>
            <translation>Keenframe schärft und vollendet Fotos.&lt;br&gt;&amp;copy; Die Keenframe-Entwickler.</translation>
        </message>
        <message>
            <source>About Groupbox Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>About Groupbox Credits</source>
            <translation>Danksagung</translation>
        </message>
        <message>
            <source>About credits Liste</source>
            <translation>Qt, FreeImage, PoCL, GoogleTest und der Silk-Symbolsatz von Mark James.</translation>
        </message>
        <message>
            <source>About Groupbox License</source>
            <translation>Lizenz</translation>
        </message>
        <message>
            <source>About License Liste</source>
            <translation>Keenframe ist frei nutzbar. Die enthaltenen Bibliotheken behalten ihre eigenen Lizenzen.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation type="unfinished">OK</translation>
        </message>
        <message>
            <source>About verlassen</source>
            <translation>Dieses Fenster schließen</translation>
        </message>
    </context>
    <context>
        <name>HDRAlgorithmBrowser</name>
        <message>
            <source>Varianten-Browser</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browser schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip VariantenBrowser schließen</source>
            <translation>Den Browser ohne Auswahl schließen</translation>
        </message>
    </context>
    <context>
        <name>HDRApplication</name>
        <message>
            <source>Betriebssystem</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Client Version</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ein schwerwiegender Fehler ist aufgetreten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>OK</source>
            <translation type="unfinished">OK</translation>
        </message>
        <message>
            <source>Keenframe läuft bereits, reagiert aber nicht.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Diese Dateien wurden nicht geöffnet:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und öffnen Sie die Dateien dann erneut.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRBatchExposureWidget</name>
        <message>
            <source>Als Projekt öffnen</source>
            <translation type="unfinished">Als Projekt öffnen</translation>
        </message>
        <message>
            <source>Bild ausschneiden</source>
            <translation type="unfinished">Bild ausschneiden</translation>
        </message>
        <message>
            <source>Bild deaktivieren</source>
            <translation type="unfinished">Bild deaktivieren</translation>
        </message>
        <message>
            <source>Bild einfügen</source>
            <translation type="unfinished">Bild einfügen</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation type="unfinished">Bild entfernen</translation>
        </message>
        <message>
            <source>Bild in neue Reihe verschieben</source>
            <translation type="unfinished">Bild in neue Reihe verschieben</translation>
        </message>
        <message>
            <source>Belichtungsreihe konnte nicht geladen werden.</source>
            <translation type="unfinished">Belichtungsreihe konnte nicht geladen werden.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation type="unfinished">Bildvorbereitung</translation>
        </message>
        <message>
            <source>Post Processing</source>
            <translation type="unfinished">Post Processing</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe Browser</source>
            <translation>Ein im Ordner gefundenes Bild. Ein Doppelklick auf die Vorschau öffnet es.</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe</source>
            <translation>Ein im Ordner gefundenes Bild. Nur angehakte Bilder werden verarbeitet.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchWindow</name>
        <message>
            <source>2-Bilder Gruppierung</source>
            <translation type="unfinished">2-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>3-Bilder Gruppierung</source>
            <translation type="unfinished">3-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>4-Bilder Gruppierung</source>
            <translation type="unfinished">4-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>5-Bilder Gruppierung</source>
            <translation type="unfinished">5-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>6-Bilder Gruppierung</source>
            <translation type="unfinished">6-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>7-Bilder Gruppierung</source>
            <translation type="unfinished">7-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>8-Bilder Gruppierung</source>
            <translation type="unfinished">8-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>9-Bilder Gruppierung</source>
            <translation type="unfinished">9-Bilder Gruppierung</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation type="unfinished">360 Grad Panorama mode</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>Ausgabedaten</source>
            <translation type="unfinished">Ausgabedaten</translation>
        </message>
        <message>
            <source>Automatische Zuordnung</source>
            <translation type="unfinished">Automatische Zuordnung</translation>
        </message>
        <message>
            <source>Batch Dateisortierung wurde aktiviert.</source>
            <translation type="unfinished">Batch Dateisortierung wurde aktiviert.</translation>
        </message>
        <message>
            <source>Batch Einzelbildbereich</source>
            <translation>Die im Quellordner gefundenen Bilder. Angehakte Bilder werden verarbeitet; ein Rechtsklick auf ein Bild bietet mehr.</translation>
        </message>
        <message>
            <source>Batch HDR Preset</source>
            <translation>Der Operator, mit dem jedes Bild berechnet wird</translation>
        </message>
        <message>
            <source>Batch PostProcessing Preset</source>
            <translation>Die Voreinstellung, mit der jedes Bild fertiggestellt wird</translation>
        </message>
        <message>
            <source>Batchbutton Beenden</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>Bilddaten-Browser</source>
            <translation type="unfinished">Bilddaten-Browser</translation>
        </message>
        <message>
            <source>Bilder anpassen oder Berechnung starten</source>
            <translation type="unfinished">Bilder anpassen oder Berechnung starten</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation type="unfinished">Bilder</translation>
        </message>
        <message>
            <source>Bildersuche abgeschlossen</source>
            <translation type="unfinished">Bildersuche abgeschlossen</translation>
        </message>
        <message>
            <source>Bildschärfe:</source>
            <translation type="unfinished">Bildschärfe:</translation>
        </message>
        <message>
            <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
            <translation type="unfinished">Bitte gültigen Quell &amp; Zielordner wählen...</translation>
        </message>
        <message>
            <source>Browser beenden</source>
            <translation type="unfinished">Browser beenden</translation>
        </message>
        <message>
            <source>Checkbox rekursiv</source>
            <translation>Auch in allen Unterordnern des Quellordners nach Bildern suchen</translation>
        </message>
        <message>
            <source>Dateien auf Festplatte umsortieren</source>
            <translation type="unfinished">Dateien auf Festplatte umsortieren</translation>
        </message>
        <message>
            <source>Dateifilter</source>
            <translation type="unfinished">Dateifilter</translation>
        </message>
        <message>
            <source>Dateityp:</source>
            <translation type="unfinished">Dateityp:</translation>
        </message>
        <message>
            <source>Der Quellordner enthält keine Bilddateien.</source>
            <translation type="unfinished">Der Quellordner enthält keine Bilddateien.</translation>
        </message>
        <message>
            <source>Der Quellordner wird nach Dateien durchsucht.</source>
            <translation type="unfinished">Der Quellordner wird nach Dateien durchsucht.</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation type="unfinished">Einzelbilder</translation>
        </message>
        <message>
            <source>HDR Vorbereitung sharpen:</source>
            <translation>Bildvorbereitung:</translation>
        </message>
        <message>
            <source>HDR-Formate</source>
            <translation type="unfinished">HDR-Formate</translation>
        </message>
        <message>
            <source>HDRBatchWindow Infotext sharpen</source>
            <translation>&lt;b&gt;Stapelverarbeitung&lt;/b&gt;&lt;br/&gt;Wählen Sie einen Quellordner: jedes Bild darin wird mit einer Vorschau des Ergebnisses aufgeführt. Wählen Sie die Bildschärfe und einen Zielordner und drücken Sie Starten: jedes angehakte Bild wird geschärft und im Zielordner gespeichert. Eine vorhandene Datei wird nie überschrieben; die neue Datei erhält stattdessen eine Nummer.</translation>
        </message>
        <message>
            <source>HDRBatchWindowBrowser Infotext sharpen</source>
            <translation>&lt;b&gt;Bilddaten-Browser&lt;/b&gt;&lt;br/&gt;Wählen Sie einen Ordner: jedes Bild darin wird mit einer Vorschau aufgeführt. Ein Doppelklick auf eine Vorschau oder "Als Projekt öffnen" im Kontextmenü öffnet das Bild.</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation type="unfinished">Jpeg</translation>
        </message>
        <message>
            <source>Kamera RAW</source>
            <translation type="unfinished">Kamera RAW</translation>
        </message>
        <message>
            <source>Namensmaske:</source>
            <translation type="unfinished">Namensmaske:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation type="unfinished">Ok</translation>
        </message>
        <message>
            <source>Order wird nach Bildmaterial durchsucht...</source>
            <translation type="unfinished">Order wird nach Bildmaterial durchsucht...</translation>
        </message>
        <message>
            <source>Originaldateien löschen</source>
            <translation type="unfinished">Originaldateien löschen</translation>
        </message>
        <message>
            <source>PP Voreinstellung Sharpen:</source>
            <translation>Voreinstellung:</translation>
        </message>
        <message>
            <source>Png</source>
            <translation type="unfinished">Png</translation>
        </message>
        <message>
            <source>Previews der gefundenen Bilder werden erzeugt...</source>
            <translation type="unfinished">Previews der gefundenen Bilder werden erzeugt...</translation>
        </message>
        <message>
            <source>Progress Stapelverarbeitung starten</source>
            <translation>Stapelverarbeitung wird gestartet</translation>
        </message>
        <message>
            <source>Quelldaten</source>
            <translation type="unfinished">Quelldaten</translation>
        </message>
        <message>
            <source>Quellordner:</source>
            <translation type="unfinished">Quellordner:</translation>
        </message>
        <message>
            <source>Quellpfad auswählen</source>
            <translation type="unfinished">Quellpfad auswählen</translation>
        </message>
        <message>
            <source>Speicherformat wählen</source>
            <translation type="unfinished">Speicherformat wählen</translation>
        </message>
        <message>
            <source>Stapelverarbeitung abbrechen</source>
            <translation type="unfinished">Stapelverarbeitung Abbrechen</translation>
        </message>
        <message>
            <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
            <translation type="unfinished">Stapelverarbeitung auf Standardwerte zurücksetzen</translation>
        </message>
        <message>
            <source>Stapelverarbeitung starten</source>
            <translation type="unfinished">Stapelverarbeitung starten</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation type="unfinished">Stapelverarbeitung</translation>
        </message>
        <message>
            <source>Starten</source>
            <translation type="unfinished">Starten</translation>
        </message>
        <message>
            <source>Textfilter:</source>
            <translation type="unfinished">Textfilter:</translation>
        </message>
        <message>
            <source>Tif</source>
            <translation type="unfinished">Tif</translation>
        </message>
        <message>
            <source>Tooltip Ausgabepfad auswählen</source>
            <translation>Zielordner wählen</translation>
        </message>
        <message>
            <source>Tooltip HDR Vorbereiten sharpen</source>
            <translation>Die RAW-Entwicklung zur Vorbereitung der Bilder öffnen</translation>
        </message>
        <message>
            <source>Tooltip Quellpfad auswählen</source>
            <translation>Quellordner wählen</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Default Button</source>
            <translation>Die Standard-Namensmaske verwenden</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Reset Button</source>
            <translation>Die Namensmaske leeren</translation>
        </message>
        <message>
            <source>Tooltip Textfilter zurücksetzen</source>
            <translation>Textfilter leeren</translation>
        </message>
        <message>
            <source>Unterverzeichnis pro Sequenz anlegen</source>
            <translation type="unfinished">Unterverzeichnis pro Sequenz anlegen</translation>
        </message>
        <message>
            <source>Unterverzeichnisse einbeziehen</source>
            <translation type="unfinished">Unterverzeichnisse einbeziehen</translation>
        </message>
        <message>
            <source>Verarbeitung</source>
            <translation type="unfinished">Verarbeitung</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation type="unfinished">Warnung</translation>
        </message>
        <message>
            <source>Wird abgebrochen</source>
            <translation type="unfinished">Wird abgebrochen</translation>
        </message>
        <message>
            <source>Zielformat:</source>
            <translation type="unfinished">Zielformat:</translation>
        </message>
        <message>
            <source>Zielordner:</source>
            <translation type="unfinished">Zielordner:</translation>
        </message>
        <message>
            <source>Zielpfad auswählen</source>
            <translation type="unfinished">Zielpfad auswählen</translation>
        </message>
        <message>
            <source>Zuordnung:</source>
            <translation type="unfinished">Zuordnung:</translation>
        </message>
        <message>
            <source>Zuordnungsverfahren wählen</source>
            <translation type="unfinished">Zuordnungsverfahren wählen</translation>
        </message>
        <message>
            <source>alle Bilder</source>
            <translation type="unfinished">alle Bilder</translation>
        </message>
        <message>
            <source>automatische Bildoptimierung</source>
            <translation type="unfinished">automatische Bildoptimierung</translation>
        </message>
        <message>
            <source>starte...</source>
            <translation type="unfinished">starte...</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Die Bilder als 360-Grad-Panoramen behandeln, deren linker und rechter Rand sich treffen</translation>
        </message>
        <message>
            <source>tooltip Dateien auf Festplatte umsortieren</source>
            <translation>Die Quelldateien unter neuen Namen aus der Namensmaske kopieren, statt sie zu verarbeiten</translation>
        </message>
        <message>
            <source>tooltip Dateiextension Filter wählen</source>
            <translation>Wählen, welche Arten von Bilddateien aufgeführt werden</translation>
        </message>
        <message>
            <source>tooltip Namensmaske LineEdit</source>
            <translation>Die neuen Dateinamen: jede Folge von # wird zu einer Nummer (Reihe, dann Bild)</translation>
        </message>
        <message>
            <source>tooltip Originaldateien löschen</source>
            <translation>Jede Quelldatei löschen, sobald ihre Kopie angelegt ist</translation>
        </message>
        <message>
            <source>tooltip Textfilter eingeben</source>
            <translation>Nur Dateien aufführen, deren Name diesen Text enthält</translation>
        </message>
        <message>
            <source>tooltip Unterverzeichnis anlegen</source>
            <translation>Die Dateien jeder Reihe in einen eigenen Unterordner legen</translation>
        </message>
        <message>
            <source>tooltip automatische Bildoptimierung</source>
            <translation>Jedes Bild automatisch optimieren</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation type="unfinished">Minute</translation>
        </message>
        <message>
            <source>Minuten</source>
            <translation type="unfinished">Minuten</translation>
        </message>
        <message>
            <source>Sekunde</source>
            <translation type="unfinished">Sekunde</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation type="unfinished">Sekunden</translation>
        </message>
        <message>
            <source>Speichere</source>
            <translation type="unfinished">Speichere</translation>
        </message>
        <message>
            <source>Zu wenig Arbeitsspeicher</source>
            <translation type="unfinished">Zu wenig Arbeitsspeicher</translation>
        </message>
        <message>
            <source>abgeschlossen</source>
            <translation type="unfinished">abgeschlossen</translation>
        </message>
        <message>
            <source>geschätze Restzeit</source>
            <translation type="unfinished">geschätze Restzeit</translation>
        </message>
    </context>
    <context>
        <name>HDRBenchmarkWindow</name>
        <message>
            <source>Benchmark Exit</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>Benchmark Window Title</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>tooltip BenchnarkWindow verlassen</source>
            <translation>Den Benchmark beenden</translation>
        </message>
    </context>
    <context>
        <name>HDRExifDockwidget</name>
        <message>
            <source>GPS auf Google Maps öffnen</source>
            <translation>GPS-Position auf einer Karte zeigen</translation>
        </message>
        <message>
            <source>tooltip GPS auf Google Maps öffnen</source>
            <translation>Öffnet eine Webkarte am Aufnahmeort des Fotos</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureDockWidget</name>
        <message>
            <source>HDR WeightPresets</source>
            <translation>Gewichtungsvorgaben</translation>
        </message>
        <message>
            <source>tooltip HDRWeightPreset Groupbox</source>
            <translation>Wie die Bilder der Belichtungsreihe gegeneinander gewichtet werden</translation>
        </message>
        <message>
            <source>HDR WeightPreset custom</source>
            <translation>Eigene</translation>
        </message>
        <message>
            <source>HDR WeightPreset equal</source>
            <translation>Gleich</translation>
        </message>
        <message>
            <source>HDR WeightPreset Luminance</source>
            <translation>Nach Helligkeit</translation>
        </message>
        <message>
            <source>HDR WeightPreset Congruence</source>
            <translation>Nach Übereinstimmung mit dem Master</translation>
        </message>
        <message>
            <source>HDR WeightPreset LuminanceCongruence</source>
            <translation>Nach Helligkeit und Übereinstimmung</translation>
        </message>
        <message>
            <source>tooltip Belichtungsreihenbild an/aus</source>
            <translation>Titel ankreuzen, um dieses Bild im Ergebnis zu verwenden; Haken entfernen, um es auszulassen</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Belichtungsreihe</translation>
        </message>
        <message numerus="yes">
            <source>Belichtungsreihe mit %n Bild(ern)</source>
            <translation>
                <numerusform>Belichtungsreihe mit %n Bild</numerusform>
                <numerusform>Belichtungsreihe mit %n Bildern</numerusform>
            </translation>
        </message>
        <message>
            <source>HDRExposureDockWidget keenframe</source>
            <translation>&lt;h3&gt;Belichtungsreihe&lt;/h3&gt;&lt;p&gt;Das Bild Ihrer Belichtungsreihe mit seinem &lt;b&gt;Farbbild&lt;/b&gt; und seiner &lt;b&gt;Gewichtungskarte&lt;/b&gt;. Klicken Sie ein Vorschaubild an, um es in der Vorschau zu betrachten; ein weiterer Klick zeigt wieder das Ergebnis.&lt;/p&gt;&lt;p&gt;Entfernen Sie den Haken im Titel, um das Bild auszulassen, stellen Sie sein &lt;b&gt;globales Gewicht&lt;/b&gt; ein oder ändern Sie den &lt;b&gt;Belichtungswert&lt;/b&gt; einer synthetischen Belichtung. Die Schaltfläche daneben entfernt ein Bild, das nicht der Master ist.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureGroupBox</name>
        <message>
            <source>tooltip Belichtungsreihenbild</source>
            <translation>Dieses Bild in der Vorschau zeigen; ein weiterer Klick zeigt wieder das Ergebnis</translation>
        </message>
        <message>
            <source>tooltip Gewichtungsbild</source>
            <translation>Die Gewichtungskarte dieses Bildes in der Vorschau zeigen: helle Bereiche zählen im Ergebnis mehr</translation>
        </message>
        <message>
            <source>Master</source>
            <translation>Master</translation>
        </message>
        <message>
            <source>Synthetisch</source>
            <translation>Synthetisch</translation>
        </message>
        <message>
            <source>tooltip Synthetisch checkbox</source>
            <translation>Eine synthetische Belichtung wird mit eigenem Belichtungswert aus dem Master berechnet</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Bild entfernen</translation>
        </message>
        <message>
            <source>Globales Gewicht</source>
            <translation>Globales Gewicht</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>stark</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>tooltip Global weight slider</source>
            <translation>Wie stark dieses Bild im Ergebnis zählt</translation>
        </message>
        <message>
            <source>Belichtungswert</source>
            <translation>Belichtungswert</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>dunkel</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>hell</translation>
        </message>
        <message>
            <source>tooltip EV slider</source>
            <translation>Macht das Bild vor dem Zusammenfügen dunkler oder heller</translation>
        </message>
    </context>
    <context>
        <name>HDRGradientWindow</name>
        <message>
            <source>Select a Gradient Preset</source>
            <translation>Verlaufsvorgabe auswählen</translation>
        </message>
        <message>
            <source>Tooltip GradientButtonPreset auswählen</source>
            <translation>Diese Verlaufsvorgabe wählen</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fenster schließen</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRHistogramDockWidget</name>
        <message>
            <source>Luminanz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histogramm Luminanz</source>
            <translation>Helligkeitsverteilung anzeigen</translation>
        </message>
        <message>
            <source>R</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histogramm Rotanteil</source>
            <translation>Rotkanal anzeigen</translation>
        </message>
        <message>
            <source>G</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histogramm Grünanteil</source>
            <translation>Grünkanal anzeigen</translation>
        </message>
        <message>
            <source>B</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histogramm Blauanteil</source>
            <translation>Blaukanal anzeigen</translation>
        </message>
        <message>
            <source>kumulativ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histogramm kumulativ</source>
            <translation>kumulative Kurve statt der Verteilung anzeigen</translation>
        </message>
    </context>
    <context>
        <name>HDRHistoryView</name>
        <message>
            <source>History Viewer</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation type="unfinished">Bilder</translation>
        </message>
        <message>
            <source>tooltip Histoyview ImageButton</source>
            <translation>Zeigt die früher geladenen Bilder.</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Histoyview ProjectButton</source>
            <translation>Zeigt die früher gespeicherten Projekte.</translation>
        </message>
        <message>
            <source>Tooltip History Daysback</source>
            <translation>Zeigt nur die Einträge dieses Zeitraums.</translation>
        </message>
        <message>
            <source>heute</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1 Woche</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1 Monat</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>3 Monate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1 Jahr</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>alle</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verlauf löschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip History löschen</source>
            <translation>Löscht alle Einträge des Verlaufs.</translation>
        </message>
        <message>
            <source>Automatisch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip History automatisch</source>
            <translation>Lässt die Bilderreihe von selbst durch den Verlauf schwingen.</translation>
        </message>
        <message>
            <source>History Exit</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>tooltip Historyview verlassen</source>
            <translation>Schließt den Verlauf, ohne einen Eintrag zu öffnen.</translation>
        </message>
        <message>
            <source>keine Einträge gefunden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Eintrag</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Auflösung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Megapixel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kameradaten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hinzugefügt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verlauf löschen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wollen Sie alle Einträge des Verlaufs endgültig löschen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
    </context>
    <context>
        <name>HDRImagePreview</name>
        <message>
            <source>Vorschaumodus an/aus</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip DisplayQuality</source>
            <translation>Anzeigequalität: das Bild am Bildschirm weich skalieren (beim Zoomen langsamer)</translation>
        </message>
        <message>
            <source>Grenzpixel anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Originalgröße</source>
            <translation type="unfinished">Originalgröße</translation>
        </message>
        <message>
            <source>Zoomfaktor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>kleiner</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>größer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%</source>
            <translation type="unfinished">%</translation>
        </message>
        <message>
            <source>passende Größe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Zusatzfunktionen ein-/ausblenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe zuschneiden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>horizontal spiegeln COLOR SILVER</source>
            <translation>horizontal spiegeln</translation>
        </message>
        <message>
            <source>vertikal spiegeln COLOR SILVER</source>
            <translation>vertikal spiegeln</translation>
        </message>
        <message>
            <source>90 Grad nach links drehen COLOR SILVER</source>
            <translation>90 Grad nach links drehen</translation>
        </message>
        <message>
            <source>90 Grad nach rechts drehen COLOR SILVER</source>
            <translation>90 Grad nach rechts drehen</translation>
        </message>
        <message>
            <source>Abkürzung Megapixel</source>
            <translation>MP</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ISO</source>
            <translation type="unfinished">ISO</translation>
        </message>
        <message>
            <source>Position</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRInfoDialog</name>
        <message>
            <source>Informationen</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRMainWindow</name>
        <message>
            <source>ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht überschrieben</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann nicht geladen werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Belichtungsreihe</translation>
        </message>
        <message>
            <source>MyImage</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbild speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen für SendTo?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speichern wird vorbereitet.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Timeline Window</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>Undo-Speicherplatz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Keenframe Start</source>
            <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;img src="startup.png"/&gt;&lt;h2&gt;Willkommen bei Keenframe&lt;/h2&gt;&lt;p&gt;Öffnen Sie ein Foto mit &lt;b&gt;Datei &amp;gt; Einzelbild laden&lt;/b&gt; oder ziehen Sie es auf dieses Fenster.&lt;/p&gt;&lt;p&gt;Schärfen, entrauschen und vollenden Sie es im Expertenmodus, dann speichern Sie das Ergebnis oder geben es an ein anderes Programm weiter.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Keenframe im Netz&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Alle Dateien</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Automatisch gespeichertes Projekt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
        <message>
            <source>64-Bit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Info</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ok</source>
            <translation type="unfinished">Ok</translation>
        </message>
        <message>
            <source>Startseite</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt öffnen...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beispiel laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt speichern unter...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Keenframe Einzelbild laden...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten-Browser...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verlauf anzeigen...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbild speichern...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbild drucken...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbild extern öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undopunkt setzen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undopunkt holen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Timeline</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildsequenz Player</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Panorama Viewer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compare Window</source>
            <translation>Vergleichsfenster</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW-Entwicklung keenframe...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fenster zurücksetzen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Einstellungen...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Keenframe Homepage</source>
            <translation>Keenframe-Homepage</translation>
        </message>
        <message>
            <source>Keenframe updatePage</source>
            <translation>Keenframe-Aktualisierungen</translation>
        </message>
        <message>
            <source>Statistik</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stapelverarbeitung...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stapelverarbeitung 32-Bit...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW-Anpassung...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Benchmark</source>
            <translation type="unfinished">Benchmark</translation>
        </message>
        <message>
            <source>Über Keenframe...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Shortcut Window...</source>
            <translation>Tastenkürzel...</translation>
        </message>
        <message>
            <source>Rawformat Window...</source>
            <translation>RAW-Formate...</translation>
        </message>
        <message>
            <source>Informationsfenster</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exif</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Histogramm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Interface ein/ausblenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>StyleSheet %1</source>
            <translation>Stil %1</translation>
        </message>
        <message>
            <source>StyleSheet free</source>
            <translation>Eigener Stil</translation>
        </message>
        <message>
            <source>Fontsize %1</source>
            <translation>Schriftgröße %1</translation>
        </message>
        <message>
            <source>Addon importieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon entfernen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon Informationen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekte...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bearbeiten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ansicht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Styles...</source>
            <translation>Stile...</translation>
        </message>
        <message>
            <source>Fontsize...</source>
            <translation>Schriftgröße...</translation>
        </message>
        <message>
            <source>Extras</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Information</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rahmenfarbe: Ambient</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rahmenfarbe: Graukarte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Werkzeugleiste</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildfunktionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dateifehler:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>konnte nicht erstellt werden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gespeichert, ohne diese Metadaten:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speichern erfolgreich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unbekanntes Dateiformat:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 8-Bit .tif gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 8-Bit .png gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 8-Bit .jpg gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 16-Bit .tiff gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 16-Bit .png gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 16-Bit .jp2 gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 16-Bit .ppm gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als HDR .hdr gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als OpenEXR .exr gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 32-Bit .tif32 gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>wird als 32-Bit .pfm gespeichert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Warnung</source>
            <translation type="unfinished">Warnung</translation>
        </message>
        <message>
            <source>Nicht genug RAM zum Speichern verfügbar.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation type="unfinished">Tiefenkarte speichern</translation>
        </message>
        <message>
            <source>Tiefenkarte wird gespeichert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Maske speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Maske wird gespeichert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bild einladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kurvendatei einladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kuvendatei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exif-Informationen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDR-Histogramm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Informationen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Voreinstellungen</translation>
        </message>
        <message>
            <source>Berechne Post Processing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten werden gespiegelt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten werden gedreht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbild drucken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher vorhanden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>MyProject</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt überschreiben?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt überschreiben nicht nöglich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beispielprojekte können nicht überschrieben werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo-Wiederherstellung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kurvendatei speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kurvendatei überschreiben?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bitte nur eine Datei einladen.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>keenframe Einzelbild laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildsequenz laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDR Algorithmen</source>
            <translation>HDR Algorithmen</translation>
        </message>
        <message>
            <source>Expertenmodus</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt nicht gespeichert. Speichern?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdateien unvollständig.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projektdateien sind nicht kompatibel.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten werden zugeschnitten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe erzeugen...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe exportieren...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dateien überschreiben?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folgende Dateien existieren bereits und werden ersetzt:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe wird erzeugt.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Automatisch öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe wird exportiert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Video speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Video überschreiben?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dieses Addon ist nicht kompatibel zu</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dieses Addon benötigt mindestens die Programmversion</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ihre Programmversion ist</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon importiert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich importiert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>NEUSTART erforderlich:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Es konnten keine importierten Addons gefunden werden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>aktiv</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>deaktiviert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>erfordert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>veränderte Dateien wurden festgestellt.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>NEUSTART erforderlich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Aktivierung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Deaktivierung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon Information</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wollen Sie das Addon wirklich entfernen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Addon entfernt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich entfernt.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
            <translation type="unfinished" />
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
            <translation type="unfinished" />
        </message>
        <message>
            <source>Update-Information</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Eine neue Version ist verfügbar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Zum Download bitte den Link anklicken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Export nicht möglich</source>
            <translation>Export nicht möglich</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht exportiert werden.</source>
            <translation>Beispielprojekte können nicht exportiert werden.</translation>
        </message>
        <message>
            <source>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</source>
            <translation>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</translation>
        </message>
        <message>
            <source>Der Ordner des Originalbildes ist nicht bekannt.</source>
            <translation>Der Ordner des Originalbildes ist nicht bekannt.</translation>
        </message>
        <message>
            <source>Der Exportordner %1 kann nicht sicher verwendet werden.</source>
            <translation>Der Exportordner %1 kann nicht sicher verwendet werden.</translation>
        </message>
        <message>
            <source>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</source>
            <translation>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Speicherpfad auswählen</translation>
        </message>
        <message>
            <source>Erstellt mit</source>
            <translation>Erstellt mit</translation>
        </message>
        <message>
            <source>DARKframes auswählen</source>
            <translation>DARKframes auswählen</translation>
        </message>
        <message>
            <source>FLATframes auswählen</source>
            <translation>FLATframes auswählen</translation>
        </message>
        <message>
            <source>LIGHTframes auswählen</source>
            <translation>LIGHTframes auswählen</translation>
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
            <translation>gestapeltes Bild speichern</translation>
        </message>
        <message>
            <source>Gestapeltes Bild einladen</source>
            <translation>Gestapeltes Bild einladen</translation>
        </message>
        <message>
            <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
            <translation>Wollen Sie das gestapelte Ergebnisbild einladen?</translation>
        </message>
        <message>
            <source>Bild überschreiben?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Webseite öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser eingerichtet?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
            <translation>Nicht genug Speicher für das Stacking-Ergebnisbild</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für die Bildverrechnung</source>
            <translation>Nicht genug Speicher für die Bildverrechnung</translation>
        </message>
        <message>
            <source>fehlt im Addon-Paket</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>liegt außerhalb des Addon-Pakets</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>zu groß</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>XML zu tief verschachtelt oder zu umfangreich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>konnte nicht kopiert werden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>und %1 weitere</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start nicht aktiviert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Farbprofil (ICC)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.</source>
            <translation />
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer Einstellung berechnet es neu.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDROperatorDockWidget</name>
        <message>
            <source>HDR Presets</source>
            <translation>HDR Presets</translation>
        </message>
        <message>
            <source>tooltip HDRPreset Groupbox</source>
            <translation>Wählen Sie, wie die Belichtungen zu einem Bild verschmolzen werden: jede Voreinstellung setzt die Methode und ihre Feinabstimmung.</translation>
        </message>
        <message>
            <source>tooltip HDRSmoothing Groupbox</source>
            <translation>Wie weich die Verschmelzung zwischen den Belichtungen überblendet.</translation>
        </message>
        <message>
            <source>HDROperatorDockWidget keenframe</source>
            <translation>&lt;h3&gt;HDR Algorithmen&lt;/h3&gt;&lt;p&gt;Wählen Sie die Methode, mit der die Belichtungsreihe zu einem Bild verschmolzen wird. Die Voreinstellungen verbinden eine Methode mit Einstellungen für scharfe oder weiche Übergänge.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Glättung</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>scharf</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>weich</translation>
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
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Abschließen und das Ergebnis an Lightroom zurückgeben.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Abschließen und das Ergebnis an Photoshop zurückgeben.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Abschließen und das Ergebnis an Photoshop Elements zurückgeben.</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Übergabe abbrechen und ohne Ergebnis schließen.</translation>
        </message>
        <message>
            <source>HDR Methode</source>
            <translation>HDR Methode</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Groupbox</source>
            <translation>Wie die Belichtungen verschmolzen werden.</translation>
        </message>
        <message>
            <source>tooltip 32-Bit HDR</source>
            <translation>Diskrete Fusion (32 Bit).</translation>
        </message>
        <message>
            <source>tooltip 64-Bit ultra HDR</source>
            <translation>Integrale Fusion (64 Bit, Ultra HDR).</translation>
        </message>
        <message>
            <source>Szenario</source>
            <translation>Szenario</translation>
        </message>
        <message>
            <source>Metrik: Tageslicht</source>
            <translation>Metrik: Tageslicht</translation>
        </message>
        <message>
            <source>Metrik: Landschaft</source>
            <translation>Metrik: Landschaft</translation>
        </message>
        <message>
            <source>Metrik: blaue Stunde</source>
            <translation>Metrik: blaue Stunde</translation>
        </message>
        <message>
            <source>Metrik: Architektur</source>
            <translation>Metrik: Architektur</translation>
        </message>
        <message>
            <source>Metrik: Innenraum</source>
            <translation>Metrik: Innenraum</translation>
        </message>
        <message>
            <source>Metrik: Nachtaufnahme</source>
            <translation>Metrik: Nachtaufnahme</translation>
        </message>
        <message>
            <source>Metrik: Innen &amp; Außen</source>
            <translation>Metrik: Innen &amp; Außen</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Metric Combobox</source>
            <translation>Die Art der Szene, auf die die integrale Fusion abgestimmt wird.</translation>
        </message>
        <message>
            <source>Diskrete Fusion (standard)</source>
            <translation>Diskrete Fusion (standard)</translation>
        </message>
        <message>
            <source>Integrale Fusion (Ultra HDR)</source>
            <translation>Integrale Fusion (Ultra HDR)</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Combobox</source>
            <translation>Die Fusionsmethode.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Geisterbildkorrektur</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Entfernt Geisterbilder von Dingen, die sich zwischen den Belichtungen bewegt haben.</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>use local MTB</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Bewegung lokal erkennen, abgestimmt auf die Art des Motivs.</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Landschaft/Himmel</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Straßen/Gebäude</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Menschen/Tiere</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Sportwagen/Feuer</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Die Art des Motivs, das sich bewegt hat.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensität</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>stark</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Wie stark die Geisterbildkorrektur eingeblendet wird.</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Schärfe</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Wie scharf bewegte Bereiche abgegrenzt werden.</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>panorama checkbox</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>Die Belichtungen sind Aufnahmen eines Panoramas.</translation>
        </message>
        <message>
            <source>Tiefenkarte</source>
            <translation>Tiefenkarte</translation>
        </message>
        <message>
            <source>Tiefenkarte invertieren</source>
            <translation>Tiefenkarte invertieren</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte invertieren checkbox</source>
            <translation>Nah und fern in der Tiefenkarte vertauschen.</translation>
        </message>
        <message>
            <source>Depthmap Glättung</source>
            <translation>Depthmap Glättung</translation>
        </message>
        <message>
            <source>Tooltip Depthmap Smooth Slider</source>
            <translation>Wie stark die Tiefenkarte geglättet wird.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Tiefenkarte speichern</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte speichern button</source>
            <translation>Die Tiefenkarte der Reihe als Bild speichern.</translation>
        </message>
        <message>
            <source>HDR-Dynamik</source>
            <translation>HDR-Dynamik</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Kompression</translation>
        </message>
        <message>
            <source>HDR Dynamik Slider Tooltip</source>
            <translation>Komprimiert oder erweitert den Dynamikumfang des verschmolzenen Bildes.</translation>
        </message>
        <message>
            <source>Hochkontrast</source>
            <translation>Hochkontrast</translation>
        </message>
        <message>
            <source>Optimal</source>
            <translation>Optimal</translation>
        </message>
        <message>
            <source>Komprimiert</source>
            <translation>Komprimiert</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Hochkontrast Button</source>
            <translation>Die Dynamik für hohen Kontrast aus dem Bild bestimmen.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Optimal Button</source>
            <translation>Eine ausgewogene Dynamik aus dem Bild bestimmen.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Komprimiert Button</source>
            <translation>Eine komprimierte Dynamik aus dem Bild bestimmen.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik Label Tooltip</source>
            <translation>Die Tonwertkurve, die die Dynamikeinstellung anwendet.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik anzeige</source>
            <translation>Der Dynamikumfang des verschmolzenen Bildes.</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Nein</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur aktivieren?</source>
            <translation>automatische Geisterbildkorrektur aktivieren?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
            <translation>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur deaktivieren?</source>
            <translation>automatische Geisterbildkorrektur deaktivieren?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
            <translation>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</translation>
        </message>
        <message>
            <source>HDR-Dynamik Optimierung</source>
            <translation>HDR-Dynamik Optimierung</translation>
        </message>
        <message>
            <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
            <translation>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</translation>
        </message>
        <message>
            <source>Dynamik: nur im Vollbild-Modus</source>
            <translation>Dynamik: nur im Vollbild-Modus</translation>
        </message>
        <message>
            <source>Dynamik:</source>
            <translation>Dynamik:</translation>
        </message>
        <message>
            <source>individuell</source>
            <translation>individuell</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>sehr weich</source>
            <translation>sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset Durchschintt</source>
            <translation>Durchschnitt</translation>
        </message>
        <message>
            <source>HDR Preset Entropie scharf</source>
            <translation>Entropie scharf</translation>
        </message>
        <message>
            <source>HDR Preset Entropie normal</source>
            <translation>Entropie normal</translation>
        </message>
        <message>
            <source>HDR Preset Entropie weich</source>
            <translation>Entropie weich</translation>
        </message>
        <message>
            <source>HDR Preset Entropie sehr weich</source>
            <translation>Entropie sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset LumDist scharf</source>
            <translation>Luminanz-Distanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset LumDist normal</source>
            <translation>Luminanz-Distanz normal</translation>
        </message>
        <message>
            <source>HDR Preset LumDist weich</source>
            <translation>Luminanz-Distanz weich</translation>
        </message>
        <message>
            <source>HDR Preset LumDist sehr weich</source>
            <translation>Luminanz-Distanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix scharf</source>
            <translation>Farbmix scharf</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix weich</source>
            <translation>Farbmix weich</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix sehr weich</source>
            <translation>Farbmix sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr scharf</source>
            <translation>Luminanz-Entropie scharf</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr weich</source>
            <translation>Luminanz-Entropie weich</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr sehr weich</source>
            <translation>Luminanz-Entropie sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB scharf</source>
            <translation>Luminanz RGB scharf</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB weich</source>
            <translation>Luminanz RGB weich</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB sehr weich</source>
            <translation>Luminanz RGB sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset linLum scharf</source>
            <translation>Lineare Luminanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset linLum weich</source>
            <translation>Lineare Luminanz weich</translation>
        </message>
        <message>
            <source>HDR Preset linLum sehr weich</source>
            <translation>Lineare Luminanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset logLum scharf</source>
            <translation>Log. Luminanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset logLum weich</source>
            <translation>Log. Luminanz weich</translation>
        </message>
        <message>
            <source>HDR Preset logLum sehr weich</source>
            <translation>Log. Luminanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset quadLum scharf</source>
            <translation>Quadr. Luminanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset quadLum weich</source>
            <translation>Quadr. Luminanz weich</translation>
        </message>
        <message>
            <source>HDR Preset quadLum sehr weich</source>
            <translation>Quadr. Luminanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset Sat scharf</source>
            <translation>Sättigung scharf</translation>
        </message>
        <message>
            <source>HDR Preset Sat weich</source>
            <translation>Sättigung weich</translation>
        </message>
        <message>
            <source>HDR Preset Sat sehr weich</source>
            <translation>Sättigung sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset absDist scharf</source>
            <translation>Absolute Distanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset absDist normal</source>
            <translation>Absolute Distanz normal</translation>
        </message>
        <message>
            <source>HDR Preset absDist weich</source>
            <translation>Absolute Distanz weich</translation>
        </message>
        <message>
            <source>HDR Preset absDist sehr weich</source>
            <translation>Absolute Distanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset Detail scharf</source>
            <translation>Detail scharf</translation>
        </message>
        <message>
            <source>HDR Preset Detail weich</source>
            <translation>Detail weich</translation>
        </message>
        <message>
            <source>HDR Preset Detail sehr weich</source>
            <translation>Detail sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail scharf</source>
            <translation>RGB-Detail scharf</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail weich</source>
            <translation>RGB-Detail weich</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail sehr weich</source>
            <translation>RGB-Detail sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist scharf</source>
            <translation>RGB absolute Distanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist normal</source>
            <translation>RGB absolute Distanz normal</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist weich</source>
            <translation>RGB absolute Distanz weich</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist sehr weich</source>
            <translation>RGB absolute Distanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie scharf</source>
            <translation>Maximale Entropie scharf</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie normal</source>
            <translation>Maximale Entropie normal</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie weich</source>
            <translation>Maximale Entropie weich</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie sehr weich</source>
            <translation>Maximale Entropie sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE scharf</source>
            <translation>Fokus-Stapel MSE scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE weich</source>
            <translation>Fokus-Stapel MSE weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE sehr weich</source>
            <translation>Fokus-Stapel MSE sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE scharf</source>
            <translation>Fokus-Stapel MCE scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE weich</source>
            <translation>Fokus-Stapel MCE weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE sehr weich</source>
            <translation>Fokus-Stapel MCE sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE scharf</source>
            <translation>Fokus-Stapel PMSE scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE weich</source>
            <translation>Fokus-Stapel PMSE weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE sehr weich</source>
            <translation>Fokus-Stapel PMSE sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE scharf</source>
            <translation>Fokus-Stapel PMCE scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE weich</source>
            <translation>Fokus-Stapel PMCE weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE sehr weich</source>
            <translation>Fokus-Stapel PMCE sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB scharf</source>
            <translation>Fokus-Stapel RGB scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB weich</source>
            <translation>Fokus-Stapel RGB weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB sehr weich</source>
            <translation>Fokus-Stapel RGB sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar scharf</source>
            <translation>Fokus-Stapel Varianz scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar weich</source>
            <translation>Fokus-Stapel Varianz weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar sehr weich</source>
            <translation>Fokus-Stapel Varianz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin scharf</source>
            <translation>Fokus-Stapel linear scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin weich</source>
            <translation>Fokus-Stapel linear weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin sehr weich</source>
            <translation>Fokus-Stapel linear sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum scharf</source>
            <translation>Fokus-Stapel Luminanz scharf</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum weich</source>
            <translation>Fokus-Stapel Luminanz weich</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum sehr weich</source>
            <translation>Fokus-Stapel Luminanz sehr weich</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian scharf</source>
            <translation>Details entfernen (Median) scharf</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian normal</source>
            <translation>Details entfernen (Median) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian weich</source>
            <translation>Details entfernen (Median) weich</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM scharf</source>
            <translation>Details hervorheben (Luminanz) scharf</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM normal</source>
            <translation>Details hervorheben (Luminanz) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM weich</source>
            <translation>Details hervorheben (Luminanz) weich</translation>
        </message>
    </context>
    <context>
        <name>HDROperators.xml</name>
        <message>
            <source>Durchschnitt</source>
            <translation>Durchschnitt</translation>
        </message>
        <message>
            <source>Entropie</source>
            <translation>Entropie</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radius</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>niedrig</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>hoch</translation>
        </message>
        <message>
            <source>Halo-Anpassung</source>
            <translation>Halo-Anpassung</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>gering</translation>
        </message>
        <message>
            <source>Entrauschung</source>
            <translation>Entrauschung</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>scharf</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>weich</translation>
        </message>
        <message>
            <source>Nacht-Tag</source>
            <translation>Nacht-Tag</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Nacht</translation>
        </message>
        <message>
            <source>Tag</source>
            <translation>Tag</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Glättung</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>hart</translation>
        </message>
        <message>
            <source>tooltip Radius</source>
            <translation>Reichweite der Verschmelzung um jedes Pixel.</translation>
        </message>
        <message>
            <source>tooltip Halo Anpassung</source>
            <translation>Verringert Lichthöfe an starken Kanten.</translation>
        </message>
        <message>
            <source>tooltip Entrauschung</source>
            <translation>Wie stark das Rauschen der dunklen Belichtungen unterdrückt wird.</translation>
        </message>
        <message>
            <source>tooltip Nacht-Tag</source>
            <translation>Verschiebt die Gewichtung zu den dunklen oder hellen Belichtungen.</translation>
        </message>
        <message>
            <source>tooltip Glättung</source>
            <translation>Wie weich sich die Gewichte über das Bild ändern.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDRaverage</source>
            <translation>Durchschnitt: jede Belichtung zählt nach ihrem Gewicht; ruhig und natürlich.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelFastHDRentropy</source>
            <translation>Entropie: jeder Bereich nimmt die Belichtung mit den meisten Details; klar und kontrastreich.</translation>
        </message>
    </context>
    <context>
        <name>HDROptionsWindow</name>
        <message>
            <source>Qualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Warnung CalcOptions</source>
            <translation>Diese Einstellungen verändern jede Berechnung. Höhere Werte dauern spürbar länger.</translation>
        </message>
        <message>
            <source>Berechnungsqualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>minimal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>maximal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%</source>
            <translation type="unfinished">%</translation>
        </message>
        <message>
            <source>m_pQualitySlider</source>
            <translation>Qualität der Berechnung: höhere Werte tasten mehr Punkte ab und dauern länger.</translation>
        </message>
        <message>
            <source>Superquadrik</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>klein</source>
            <translation type="unfinished">klein</translation>
        </message>
        <message>
            <source>groß</source>
            <translation type="unfinished">groß</translation>
        </message>
        <message>
            <source>m_pSuperquadricSlider</source>
            <translation>Form des Abtastbereichs, von einer Raute bis zum Quadrat.</translation>
        </message>
        <message>
            <source>m_pQualityLabel</source>
            <translation>Abtastbereich der eingestellten Qualität und Form.</translation>
        </message>
        <message>
            <source>Abtastrate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>niedrig</source>
            <translation type="unfinished">niedrig</translation>
        </message>
        <message>
            <source>normal</source>
            <translation type="unfinished">normal</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>ultra</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>extrem</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ultimativ</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Abtastrate low</source>
            <translation>Dichte der Abtastung: höhere Stufen liefern feinere Ergebnisse und dauern länger.</translation>
        </message>
        <message>
            <source>HDR Optionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glättungsmodus</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Linear</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilinear</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Trilinear</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quadlinear</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pBlurModeComboBox</source>
            <translation>Wie das zusammengesetzte Bild zwischen den Abtastpunkten geglättet wird.</translation>
        </message>
        <message>
            <source>Belichtungskurve</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>dunkel</source>
            <translation type="unfinished">dunkel</translation>
        </message>
        <message>
            <source>hell</source>
            <translation type="unfinished">hell</translation>
        </message>
        <message>
            <source>m_pOptimizeSlider</source>
            <translation>Helligkeitsverlauf des zusammengesetzten Bildes: nach links dunkler, nach rechts heller.</translation>
        </message>
        <message>
            <source>m_pOptimizeLabel</source>
            <translation>Die Belichtungskurve der aktuellen Einstellung.</translation>
        </message>
        <message>
            <source>Tonemapping Optionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Iterationen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>keine</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Options m_pTM3dRSlider</source>
            <translation>Anzahl der 3D-Schärfungsdurchgänge nach einem Tonemapping-Operator.</translation>
        </message>
        <message>
            <source>Luminanzkonvertierung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation type="unfinished">Voreinstellungen</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation type="unfinished">Benutzer</translation>
        </message>
        <message>
            <source>SDTV</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDTV</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pLuminancePresetsComboBox</source>
            <translation>Gewichte von Rot, Grün und Blau an der Helligkeit eines Bildpunkts.</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pLuminanceRSlider</source>
            <translation>Anteil von Rot an der Helligkeit.</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pLuminanceGSlider</source>
            <translation>Anteil von Grün an der Helligkeit.</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pLuminanceBSlider</source>
            <translation>Anteil von Blau an der Helligkeit.</translation>
        </message>
        <message>
            <source>m_pLuminanceColorLabel</source>
            <translation>Alle Farben des Farbkreises.</translation>
        </message>
        <message>
            <source>m_pLuminanceGrayLabel</source>
            <translation>Der Farbkreis als Helligkeit mit den aktuellen Gewichten.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 5</source>
            <translation>Achtung: Abtastdichte Stufe 5 macht jede Berechnung sehr langsam.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 6</source>
            <translation>Achtung: Abtastdichte Stufe 6 macht jede Berechnung äußerst langsam.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation type="unfinished">Ok</translation>
        </message>
        <message>
            <source>Einstellungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildbearbeiter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildbearbeiter CS6</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildbearbeiter LR4</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildbearbeiter ELE11</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Programm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Export</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speicherformate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Automatiken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Standardpfade</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation type="unfinished">Einzelbilder</translation>
        </message>
        <message>
            <source>Ergebnisbilder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>PATH_PROJECTS</source>
            <translation>Ordner, in dem Projektdateien zuerst geöffnet und gespeichert werden.</translation>
        </message>
        <message>
            <source>PATH_SERIES</source>
            <translation>Ordner, in dem zuerst nach Belichtungsreihen gesucht wird.</translation>
        </message>
        <message>
            <source>PATH_SINGLE</source>
            <translation>Ordner, in dem Bilder zuerst geöffnet werden.</translation>
        </message>
        <message>
            <source>PATH_RESULTS</source>
            <translation>Ordner, in den Ergebnisbilder, Videos und Exporte zuerst gespeichert werden.</translation>
        </message>
        <message>
            <source>PATH_PRESETS</source>
            <translation>Ordner für den Import und Export von Voreinstellungen und Kurven.</translation>
        </message>
        <message>
            <source>Pfad auswählen</source>
            <translation>Ordner auswählen</translation>
        </message>
        <message>
            <source>Gamma Optionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDR Gamma-Wert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip HDR Gamma Wert</source>
            <translation>Gamma, mit dem ein Bild in einem Fließkomma-Format gespeichert wird.</translation>
        </message>
        <message>
            <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDR-Gamma in der Bildanzeige</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip HDR Gamma View</source>
            <translation>Zeigt das Bild mit angewandtem HDR-Gamma.</translation>
        </message>
        <message>
            <source>Sprache</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Anzeigesprache</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Deutsch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>English GB</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>English US</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>French</source>
            <translation>Französisch</translation>
        </message>
        <message>
            <source>Italian</source>
            <translation>Italienisch</translation>
        </message>
        <message>
            <source>Espanol</source>
            <translation>Spanisch</translation>
        </message>
        <message>
            <source>Erfordert einen Neustart des Programms.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>GPU Beschleunigung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>OpenCL verwenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>OpenCL aktivieren/deaktivieren</source>
            <translation>Schaltet die Berechnung auf der Grafikkarte (OpenCL) ein oder aus.</translation>
        </message>
        <message>
            <source>OpenCL nicht verfügbar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Groupbox ToolTips</source>
            <translation>Tooltips</translation>
        </message>
        <message>
            <source>Tooltips aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ToolTips aktivieren/deaktivieren</source>
            <translation>Zeigt oder verbirgt diese Erklärungen über den Bedienelementen.</translation>
        </message>
        <message>
            <source>Fortschrittsanzeige</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fortschrittsbalken:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip ProgressBar ComboBox</source>
            <translation>Wann das Fortschrittsfenster einer langen Berechnung erscheint.</translation>
        </message>
        <message>
            <source>ProgressBar Nie</source>
            <translation>Nie</translation>
        </message>
        <message>
            <source>ProgressBar nach 1/2 Sekunden</source>
            <translation>Nach einer halben Sekunde</translation>
        </message>
        <message>
            <source>ProgressBar nach 1 Sekunden</source>
            <translation>Nach einer Sekunde</translation>
        </message>
        <message>
            <source>ProgressBar Immer</source>
            <translation>Immer</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation type="unfinished">Kompression</translation>
        </message>
        <message>
            <source>Stufe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>aus</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Projektkompression</source>
            <translation>Kompression der Bilddaten in Projekten und Undo-Punkten: höhere Stufen ergeben kleinere Dateien und dauern länger.</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo-Speicherung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo Stufen in Projekten speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Undo in Projekten speichern</source>
            <translation>Bewahrt die Undo-Stufen, wenn ein Projekt gespeichert wird.</translation>
        </message>
        <message>
            <source>maximale Undo-Stufen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>beliebig</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip m_pUndoMaxAmount</source>
            <translation>Wie viele Undo-Punkte höchstens aufbewahrt werden.</translation>
        </message>
        <message>
            <source>minimal freier Speicherplatz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> GB</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip UndoSafetySpeicherplatz</source>
            <translation>Undo-Punkte werden nur geschrieben, solange mindestens so viel Speicherplatz frei bleibt.</translation>
        </message>
        <message>
            <source>Groupbox Previewgröße</source>
            <translation>Vorschaugröße</translation>
        </message>
        <message>
            <source>Previewgröße</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1:1 Pixel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>schnell</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip 1:1 Pixel</source>
            <translation>Berechnet die Vorschau in voller Bildgröße.</translation>
        </message>
        <message>
            <source>Tooltip Schnell</source>
            <translation>Berechnet die Vorschau verkleinert, um Zeit zu sparen.</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip HDR Preview Size</source>
            <translation>Größe des Vorschaubildes in Megapixel.</translation>
        </message>
        <message>
            <source>Externe Programme</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exportformat:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>TIF 8-Bit (*.tif)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Jpeg 8-Bit (*.jpg)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>TIFF 16-Bit (*.tiff)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Exportformat</source>
            <translation>Dateiformat der Bilder, die an ein anderes Programm übergeben werden.</translation>
        </message>
        <message>
            <source>Exportdateien im Originalpfad speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip im Originalpfad speichern</source>
            <translation>Schreibt exportierte Bilder neben das Quellbild, benannt mit dem Prefix und Suffix darunter.</translation>
        </message>
        <message>
            <source>Datei-Prefix:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Prefix eingeben</source>
            <translation>Text vor dem Dateinamen. Nur Buchstaben, Ziffern, Leerzeichen und - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Datei-Suffix:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Suffix eingeben</source>
            <translation>Text nach dem Dateinamen. Nur Buchstaben, Ziffern, Leerzeichen und - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Suffix Extend on FileExist</source>
            <translation>Entstehender Dateiname. Gibt es die Datei schon, wird eine Nummer angehängt.</translation>
        </message>
        <message>
            <source>EXTERNAL_EDITOR</source>
            <translation>Programmdatei des Bildbearbeiters, an den Bilder übergeben werden.</translation>
        </message>
        <message>
            <source>Programm auswählen</source>
            <translation>Programm auswählen</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation type="unfinished">Jpeg</translation>
        </message>
        <message>
            <source>kleine Datei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip jpg qualität</source>
            <translation>Qualität gespeicherter JPEG-Dateien: niedrigere Werte ergeben kleinere Dateien.</translation>
        </message>
        <message>
            <source>Optimiertes Jpeg</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Jpeg optimize</source>
            <translation>Optimiert die Kodiertabellen für etwas kleinere Dateien.</translation>
        </message>
        <message>
            <source>Progressive Jpeg speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Jpeg progressive</source>
            <translation>Speichert JPEG-Dateien, die sich beim Laden in mehreren Durchgängen aufbauen.</translation>
        </message>
        <message>
            <source>Tiff</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nicht komprimiert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Packbits</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Deflate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>LZW</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Fileformat Tif Compression Type</source>
            <translation>Verlustfreie Kompression gespeicherter TIFF-Dateien.</translation>
        </message>
        <message>
            <source>Png</source>
            <translation type="unfinished">Png</translation>
        </message>
        <message>
            <source>png compress schnell</source>
            <translation>schnell</translation>
        </message>
        <message>
            <source>png compress normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>png compress maximal</source>
            <translation>maximal</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Png Compression Type</source>
            <translation>Verlustfreie Kompression gespeicherter PNG-Dateien: stärkere Stufen dauern länger.</translation>
        </message>
        <message>
            <source>Interlaced</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip png interlace</source>
            <translation>Speichert PNG-Dateien, die sich beim Laden in mehreren Durchgängen aufbauen.</translation>
        </message>
        <message>
            <source>Primäre Anzeige</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erste Bildanzeige:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDR-Bild</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoFirstImage ComboBox</source>
            <translation>Welches Bild nach dem Laden zuerst gezeigt wird.</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sicherheitsabfragen immer anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Sicherheitsabfragen CheckBox</source>
            <translation>Fragt nach, bevor etwas gelöscht oder zurückgesetzt wird.</translation>
        </message>
        <message>
            <source>automatische Undo-Punkte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoUndoRAW CheckBox</source>
            <translation>Setzt einen Undo-Punkt, bevor die RAW-Entwicklung öffnet.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoUndoHDRpaint CheckBox</source>
            <translation>Setzt einen Undo-Punkt, bevor der HDR-Painter öffnet.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoUndoStencil CheckBox</source>
            <translation>Setzt einen Undo-Punkt, bevor die Kratzer- und Sensorfehlerkorrektur öffnet.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
            <translation>Setzt einen Undo-Punkt, bevor das selektive Zeichnen beginnt.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation type="unfinished">Bildvorbereitung</translation>
        </message>
        <message>
            <source>Bildvorbereitung bei Import anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip BildvorbereitungImport CheckBox</source>
            <translation>Zeigt die RAW-Entwicklung, bevor Bilder von der Befehlszeile geladen werden.</translation>
        </message>
        <message>
            <source>Bildspeicherung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beim Speichern CropWindow anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
            <translation>Lässt das Bild vor dem Speichern zuschneiden und beschriften.</translation>
        </message>
        <message>
            <source>Bilddatenbrowser / Stapelverarbeitung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip BatchAutoLoad CheckBox</source>
            <translation>Lädt den zuletzt genutzten Ordner, wenn der Bilddatenbrowser öffnet.</translation>
        </message>
        <message>
            <source>im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip BatchRecursive CheckBox</source>
            <translation>Der Bilddatenbrowser und die Stapelverarbeitung lesen auch die Unterordner.</translation>
        </message>
        <message>
            <source>Einstellungen auf Standardwerte zurücksetzen</source>
            <translation>Setzt die Einstellungen dieser Seite auf ihre Standardwerte zurück.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation type="unfinished">OK</translation>
        </message>
        <message>
            <source>Einstellungen Bestätigen</source>
            <translation>Übernimmt die Einstellungen und schließt das Fenster.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>Einstellungen Abbrechen</source>
            <translation>Schließt das Fenster und stellt die gespeicherten Einstellungen wieder her.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation type="unfinished">Übernehmen</translation>
        </message>
        <message>
            <source>Einstellungen Übernehmen</source>
            <translation>Übernimmt die Einstellungen und lässt das Fenster offen.</translation>
        </message>
        <message>
            <source>HDROptionsWindow Fileformat</source>
            <translation>&lt;h3&gt;Speicherformate&lt;/h3&gt;&lt;p&gt;Die &lt;b&gt;JPEG&lt;/b&gt;-Qualität wägt Dateigröße gegen Details ab; optimierte und progressive Dateien sind etwas kleiner und bauen sich beim Laden auf.&lt;/p&gt;&lt;p&gt;Die Kompression von &lt;b&gt;TIFF&lt;/b&gt; und &lt;b&gt;PNG&lt;/b&gt; ist verlustfrei: sie ändert nur Dateigröße und Speicherdauer.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Automatics</source>
            <translation>&lt;h3&gt;Automatiken&lt;/h3&gt;&lt;p&gt;&lt;b&gt;Sicherheitsabfragen&lt;/b&gt; schützen vor versehentlichem Löschen oder Zurücksetzen. &lt;b&gt;Automatische Undo-Punkte&lt;/b&gt; werden vor den Werkzeugen gesetzt, die das Bild direkt verändern.&lt;/p&gt;&lt;p&gt;Die &lt;b&gt;Bildvorbereitung&lt;/b&gt; und das &lt;b&gt;Zuschneidefenster&lt;/b&gt; können beim Import und beim Speichern automatisch erscheinen, und der &lt;b&gt;Bilddatenbrowser&lt;/b&gt; kann mit dem zuletzt genutzten Ordner starten.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Programm keenframe</source>
            <translation>&lt;h3&gt;Einstellungen&lt;/h3&gt;&lt;p&gt;Die &lt;b&gt;Standardpfade&lt;/b&gt; sind die Ordner, in denen die Dateiauswahl zuerst öffnet. Die &lt;b&gt;Anzeigesprache&lt;/b&gt; gilt ab dem nächsten Programmstart.&lt;/p&gt;&lt;p&gt;Mit &lt;b&gt;GPU Beschleunigung&lt;/b&gt; laufen die Operatoren, die es unterstützen, über OpenCL auf der Grafikkarte; ohne sie rechnet jede Berechnung auf allen Prozessorkernen.&lt;/p&gt;&lt;p&gt;Die &lt;b&gt;Fortschrittsanzeige&lt;/b&gt; bestimmt, wann das Fortschrittsfenster einer langen Berechnung erscheint.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow ToolTips</source>
            <translation>&lt;p&gt;&lt;b&gt;Tooltips&lt;/b&gt; erklären jedes Bedienelement, wenn die Maus darauf ruht.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Compression</source>
            <translation>&lt;p&gt;Die &lt;b&gt;Kompression&lt;/b&gt; der Projekte macht Projektdateien und Undo-Punkte kleiner; höhere Stufen brauchen beim Speichern länger.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Undo</source>
            <translation>&lt;p&gt;&lt;b&gt;Undo&lt;/b&gt;-Stufen können mit einem Projekt gespeichert werden. Das Programm bewahrt höchstens die gewählte Anzahl Undo-Punkte auf, und nur solange der gewählte Speicherplatz frei bleibt.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Messagebox Erfordert einen Neustart des Programms.</source>
            <translation>Die neue Sprache wird nach einem Neustart des Programms verwendet.</translation>
        </message>
        <message>
            <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dateiname</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unzulässiger Export exe Pfad gefunden</source>
            <translation>Dieses Programm kann nicht sein eigener externer Bildbearbeiter sein; der Eintrag wurde entfernt.</translation>
        </message>
        <message>
            <source>Alle Dateien (*)</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRPanoramaView</name>
        <message>
            <source>Panorama Viewer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Panorama Reset</source>
            <translation>Zurücksetzen</translation>
        </message>
        <message>
            <source>tooltip Panoramaview reset</source>
            <translation>Zurück zur Ausgangsansicht</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseVertikalInvert</source>
            <translation>Senkrechte Mausrichtung umkehren</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseHorizontalInvert</source>
            <translation>Waagerechte Mausrichtung umkehren</translation>
        </message>
        <message>
            <source>Panorama Automatic</source>
            <translation>Automatisch</translation>
        </message>
        <message>
            <source>tooltip Panoramaview automatic</source>
            <translation>Die Ansicht selbständig durch das Panorama wandern lassen</translation>
        </message>
        <message>
            <source>Panorama Exit</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>tooltip Panoramaview verlassen</source>
            <translation>Den Panorama-Viewer schließen</translation>
        </message>
    </context>
    <context>
        <name>HDRPositionPicker</name>
        <message>
            <source>eSplGradation custom</source>
            <translation>Benutzerdefiniert</translation>
        </message>
        <message>
            <source>eSplGradation linear</source>
            <translation>Linear</translation>
        </message>
        <message>
            <source>eSplGradation over exposed</source>
            <translation>Überbelichtet</translation>
        </message>
        <message>
            <source>eSplGradation under exposed</source>
            <translation>Unterbelichtet</translation>
        </message>
        <message>
            <source>eSplGradation compress</source>
            <translation>Stauchen</translation>
        </message>
        <message>
            <source>eSplGradation expand</source>
            <translation>Spreizen</translation>
        </message>
        <message>
            <source>eSplGradation compress intense</source>
            <translation>Stark stauchen</translation>
        </message>
        <message>
            <source>eSplGradation overexpand</source>
            <translation>Überspreizen</translation>
        </message>
        <message>
            <source>eSplGradation bright light</source>
            <translation>Helles Licht</translation>
        </message>
        <message>
            <source>eSplGradation deep shadow</source>
            <translation>Tiefe Schatten</translation>
        </message>
        <message>
            <source>eSplGradation Artwork</source>
            <translation>Kunstwerk</translation>
        </message>
        <message>
            <source>eSplGradation inverted</source>
            <translation>Invertiert</translation>
        </message>
        <message>
            <source>eSplEffect custom</source>
            <translation>Benutzerdefiniert</translation>
        </message>
        <message>
            <source>eSplEffect flat</source>
            <translation>Flach</translation>
        </message>
        <message>
            <source>eSplEffect lights</source>
            <translation>Lichter</translation>
        </message>
        <message>
            <source>eSplEffect midtones</source>
            <translation>Mitteltöne</translation>
        </message>
        <message>
            <source>eSplEffect shadows</source>
            <translation>Schatten</translation>
        </message>
        <message>
            <source>eSplEffect extremes</source>
            <translation>Extreme</translation>
        </message>
        <message>
            <source>eSplEffect constant low</source>
            <translation>Ansteigend</translation>
        </message>
        <message>
            <source>eSplEffect cut extremes</source>
            <translation>Extreme abschneiden</translation>
        </message>
        <message>
            <source>eSplEffect protect light</source>
            <translation>Lichter schützen</translation>
        </message>
        <message>
            <source>eSplEffect protect shadow</source>
            <translation>Schatten schützen</translation>
        </message>
        <message>
            <source>eSplEffect protect light&amp;shadow</source>
            <translation>Lichter und Schatten schützen</translation>
        </message>
        <message>
            <source>eSplEffect centered</source>
            <translation>Mittig</translation>
        </message>
        <message>
            <source>Pipette</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Position Picker Position Pick Button</source>
            <translation>Die Position mit einem Klick ins Bild wählen</translation>
        </message>
        <message>
            <source>tooltip SplineToClipboard</source>
            <translation>Kurve in die Kurvenablage kopieren</translation>
        </message>
        <message>
            <source>tooltip SplineFromClipboard</source>
            <translation>Kurve aus der Kurvenablage einfügen</translation>
        </message>
        <message>
            <source>tooltip SaveSpline</source>
            <translation>Kurve in einer Datei speichern</translation>
        </message>
        <message>
            <source>tooltip LoadSpline</source>
            <translation>Kurve aus einer Datei laden</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessListWidget</name>
        <message>
            <source>m_pFilterAllAct</source>
            <translation>alle Kategorien zeigen</translation>
        </message>
        <message>
            <source>m_pFilterEnhanceAct</source>
            <translation>Kantenfilter</translation>
        </message>
        <message>
            <source>m_pFilterGeometryAct</source>
            <translation>Geometriefilter</translation>
        </message>
        <message>
            <source>m_pFilterExposureAct</source>
            <translation>Belichtungsfilter</translation>
        </message>
        <message>
            <source>m_pFilterColorizeAct</source>
            <translation>Farbfilter</translation>
        </message>
        <message>
            <source>m_pFilterSmoothAct</source>
            <translation>Glättungsfilter</translation>
        </message>
        <message>
            <source>m_pFilterArtisticAct</source>
            <translation>künstlerische Filter</translation>
        </message>
        <message>
            <source>m_pFilterMaskAct</source>
            <translation>Maskenfilter</translation>
        </message>
        <message>
            <source>m_pFilterPanoramaAct</source>
            <translation>nur Panoramafilter</translation>
        </message>
        <message>
            <source>m_pFilterNoneAct</source>
            <translation>alle Kategorien ausblenden</translation>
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
            <translation>Aufhellen</translation>
        </message>
        <message>
            <source>Blendmode Abdunkeln</source>
            <translation>Abdunkeln</translation>
        </message>
        <message>
            <source>Blendmode Durchschnitt</source>
            <translation>Durchschnitt</translation>
        </message>
        <message>
            <source>Blendmode Multiplizieren</source>
            <translation>Multiplizieren</translation>
        </message>
        <message>
            <source>Blendmode Länge</source>
            <translation>Länge</translation>
        </message>
        <message>
            <source>Blendmode Doppelte Stärke</source>
            <translation>Doppelte Stärke</translation>
        </message>
        <message>
            <source>Blendmode Kubisch</source>
            <translation>Kubisch</translation>
        </message>
        <message>
            <source>Blendmode Euklidisch</source>
            <translation>Euklidisch</translation>
        </message>
        <message>
            <source>Blendmode Überblenden</source>
            <translation>Überblenden</translation>
        </message>
        <message>
            <source>Blendmode Differenz</source>
            <translation>Differenz</translation>
        </message>
        <message>
            <source>Blendmode Negation</source>
            <translation>Negation</translation>
        </message>
        <message>
            <source>Blendmode Ausschluss</source>
            <translation>Ausschluss</translation>
        </message>
        <message>
            <source>Blendmode Invers Addieren</source>
            <translation>Invers Addieren</translation>
        </message>
        <message>
            <source>Blendmode Negativ Multiplizieren</source>
            <translation>Negativ Multiplizieren</translation>
        </message>
        <message>
            <source>Blendmode Weiches Licht</source>
            <translation>Weiches Licht</translation>
        </message>
        <message>
            <source>Blendmode Hartes Licht</source>
            <translation>Hartes Licht</translation>
        </message>
        <message>
            <source>Blendmode Lineares Licht</source>
            <translation>Lineares Licht</translation>
        </message>
        <message>
            <source>Blendmode Strahlendes Licht</source>
            <translation>Strahlendes Licht</translation>
        </message>
        <message>
            <source>Blendmode Lichtpunkt</source>
            <translation>Lichtpunkt</translation>
        </message>
        <message>
            <source>Blendmode Farbig abwedeln</source>
            <translation>Farbig abwedeln</translation>
        </message>
        <message>
            <source>Blendmode Farbig nachbelichten</source>
            <translation>Farbig nachbelichten</translation>
        </message>
        <message>
            <source>Blendmode Linear abwedeln</source>
            <translation>Linear abwedeln</translation>
        </message>
        <message>
            <source>Blendmode Linear nachbelichten</source>
            <translation>Linear nachbelichten</translation>
        </message>
        <message>
            <source>Blendmode Reflektieren</source>
            <translation>Reflektieren</translation>
        </message>
        <message>
            <source>Blendmode Leuchten</source>
            <translation>Leuchten</translation>
        </message>
        <message>
            <source>Blendmode Farbe expandieren</source>
            <translation>Farbe expandieren</translation>
        </message>
        <message>
            <source>Blendmode Farbe komprimieren</source>
            <translation>Farbe komprimieren</translation>
        </message>
        <message>
            <source>Blendmode Harte Mischung</source>
            <translation>Harte Mischung</translation>
        </message>
        <message>
            <source>Blendmode Quadratische Division</source>
            <translation>Quadratische Division</translation>
        </message>
        <message>
            <source>Blendmode Phoenix</source>
            <translation>Phoenix</translation>
        </message>
        <message>
            <source>Blendmode Division</source>
            <translation>Division</translation>
        </message>
        <message>
            <source>Blendmode Schatten dominieren</source>
            <translation>Schatten dominieren</translation>
        </message>
        <message>
            <source>Blendmode Mitteltöne dominieren</source>
            <translation>Mitteltöne dominieren</translation>
        </message>
        <message>
            <source>Blendmode Lichter dominieren</source>
            <translation>Lichter dominieren</translation>
        </message>
        <message>
            <source>Blendmode Graustufen dominieren</source>
            <translation>Graustufen dominieren</translation>
        </message>
        <message>
            <source>Blendmode Farben dominieren</source>
            <translation>Farben dominieren</translation>
        </message>
        <message>
            <source>Blendmode Rotkanal</source>
            <translation>Rotkanal</translation>
        </message>
        <message>
            <source>Blendmode Grünkanal</source>
            <translation>Grünkanal</translation>
        </message>
        <message>
            <source>Blendmode Blaukanal</source>
            <translation>Blaukanal</translation>
        </message>
        <message>
            <source>Blendmode kein Rotkanal</source>
            <translation>kein Rotkanal</translation>
        </message>
        <message>
            <source>Blendmode kein Grünkanal</source>
            <translation>kein Grünkanal</translation>
        </message>
        <message>
            <source>Blendmode kein Blaukanal</source>
            <translation>kein Blaukanal</translation>
        </message>
        <message>
            <source>Tooltip LayerMode Browser Button</source>
            <translation>Zeigt alle Ebenenmodi dieses Operators nebeneinander auf dem aktuellen Bild.</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation type="unfinished">Deckkraft</translation>
        </message>
        <message>
            <source>Tooltip LayerEffekt SpinBox</source>
            <translation>Deckkraft der Ebene des Operators über dem Bild darunter.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButton Select</source>
            <translation>Malt die Bereiche, in denen dieser Operator wirkt.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonCopy Select</source>
            <translation>Kopiert die Bereiche dieses Operators in die Zwischenablage.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonPaste Select</source>
            <translation>Fügt die Bereiche aus der Zwischenablage ein.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonClear Select</source>
            <translation>Entfernt alle Bereiche dieses Operators.</translation>
        </message>
        <message>
            <source>Tooltip SliderButton Texture Select</source>
            <translation>Wählt die Textur, die dieser Operator über das Bild legt.</translation>
        </message>
        <message>
            <source>keine Parameter verfügbar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HDRPostProcessingDockWidget keenframe VERSION_NORMAL</source>
            <translation>&lt;b&gt;Expertenmodus&lt;/b&gt;&lt;br/&gt;Die Operatoren der aktuellen Voreinstellung feinjustieren: ein- und ausschalten, durch Ziehen umsortieren und die Parameter jedes Operators auf seiner Seite einstellen.</translation>
        </message>
        <message>
            <source>Finalisieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Finalisieren Button</source>
            <translation>Finalisieren: Schärfekategorien, Voreinstellungen und der letzte Schliff.</translation>
        </message>
        <message>
            <source>Experte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Expertenmodus Button</source>
            <translation>Expertenmodus: die Operatoren der aktuellen Voreinstellung und ihre Parameter.</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tonemapping</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Tonemapping groupBox</source>
            <translation>Die Tonemapping-Operatoren.</translation>
        </message>
        <message>
            <source>Post-Processing Filter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Post-Processing Filter groupBox</source>
            <translation>Alle übrigen Operatoren, nach Kategorie gefiltert.</translation>
        </message>
        <message>
            <source>alle aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masken Filter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kantenfilter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Geometriefilter</source>
            <translation />
        </message>
        <message>
            <source>Belichtungsfilter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Farbfilter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glättungsfilter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>künstlerische Filter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>alle deaktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Web-Animationen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Web-Animationen</source>
            <translation>Speichert das Ergebnis als Animation für Webseiten.</translation>
        </message>
        <message>
            <source>Titel:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip WebAnim Title</source>
            <translation>Titel der Animation.</translation>
        </message>
        <message>
            <source>Autor:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip WebAnim Autor</source>
            <translation>Autor der Animation.</translation>
        </message>
        <message>
            <source>Jpg-Qualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gering</source>
            <translation type="unfinished">gering</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>tooltip Jpg-Qualität</source>
            <translation>JPEG-Qualität der Bilder der Animation.</translation>
        </message>
        <message>
            <source>Web-Animation speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Web-Animation speichern</source>
            <translation>Speichert die Web-Animation.</translation>
        </message>
        <message>
            <source>gewählte Filter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip gewählte Filter groupBox</source>
            <translation>Die Operatoren der aktuellen Voreinstellung in Verarbeitungsreihenfolge. Ein Haken schaltet den Operator ein; Zeilen lassen sich durch Ziehen umsortieren.</translation>
        </message>
        <message>
            <source>alle gewählten Filter aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>alle bis zum selektierten Filter einschalten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nur selektierten Filter einschalten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>alle gewählten Filter deaktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation type="unfinished">360 Grad Panorama mode</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Behandelt das Bild als 360-Grad-Panorama, dessen linker und rechter Rand sich berühren.</translation>
        </message>
        <message>
            <source>Tooltip Radiusanzeige ein/aus</source>
            <translation>Zeigt den Radius des bewegten Reglers in der Vorschau an oder blendet ihn aus.</translation>
        </message>
        <message>
            <source>tooltip Radar groupBox</source>
            <translation>Vorher und nachher um die Mausposition. Klick wechselt die Ansicht; %1 hält die Position fest.</translation>
        </message>
        <message>
            <source>Alle Operatoren entfernen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
        <message>
            <source>Layer Effekt: </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation type="unfinished">Export -&gt; Lightroom</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Abschließen und das Ergebnis an Lightroom zurückgeben.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation type="unfinished">Export -&gt; Photoshop</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Abschließen und das Ergebnis an Photoshop zurückgeben.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation type="unfinished">Export -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Abschließen und das Ergebnis an Photoshop Elements zurückgeben.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Das Programm schließen, ohne ein Ergebnis zurückzugeben.</translation>
        </message>
        <message>
            <source>Grauwandlung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Farbfilter Reset</source>
            <translation>Den Farbfilter der Grauwandlung entfernen.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter weiss</source>
            <translation>Neutrale Grauwandlung ohne Farbfilter.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter rot</source>
            <translation>Rotfilter: dunklerer Himmel, hellere Haut.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter orange</source>
            <translation>Orangefilter: mehr Kontrast im Himmel.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter gelb</source>
            <translation>Gelbfilter: etwas dunklerer Himmel.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter grun</source>
            <translation>Grünfilter: helleres Laub.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter cyan</source>
            <translation>Cyanfilter: helleres Wasser und hellerer Himmel.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter blau</source>
            <translation>Blaufilter: hellerer Himmel, dunklere Haut.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter violett</source>
            <translation>Violettfilter: hellere Blau- und Rottöne.</translation>
        </message>
        <message>
            <source>Farbton</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>-180°</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>180°</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Greyscale Farbton Slider</source>
            <translation>Farbton des Farbfilters der Grauwandlung.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation type="unfinished">Intensität</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>tooltip Greyscale Intensity Slider</source>
            <translation>Stärke des Farbfilters der Grauwandlung.</translation>
        </message>
        <message>
            <source>Farbtonungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Farbtonungen Groupbox</source>
            <translation>Das Ergebnis mit einem Farbton tönen.</translation>
        </message>
        <message>
            <source>Tooltip ColorTones Reset</source>
            <translation>Die Farbtonung entfernen.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 1</source>
            <translation>Warmer Sepiaton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 2</source>
            <translation>Kühler Blauton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 3</source>
            <translation>Grünton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 4</source>
            <translation>Cyanton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 5</source>
            <translation>Smaragdton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 6</source>
            <translation>Purpurton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 7</source>
            <translation>Goldton.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 8</source>
            <translation>Rotton.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Deckkraft Slider</source>
            <translation>Deckkraft der Farbtonung über dem Bild.</translation>
        </message>
        <message>
            <source>Sättigung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip ColorTones Saturation Slider</source>
            <translation>Sättigung der Farbtonung.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Angle Slider</source>
            <translation>Farbton der Tonung.</translation>
        </message>
        <message>
            <source>Kratzer/Sensorverunreinigungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Kratzer &amp; Sensorfehler</source>
            <translation>Kratzer und Sensorflecken durch Klonen aus einer anderen Bildstelle entfernen.</translation>
        </message>
        <message>
            <source>Korrekturfenster öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Korrekturfenster Öffnen</source>
            <translation>Öffnet das Fenster, in dem Kratzer und Sensorflecken übermalt werden.</translation>
        </message>
        <message>
            <source>tooltip Stencil an/aus</source>
            <translation>Die gemalten Korrekturen im Ergebnis ein- oder ausblenden.</translation>
        </message>
        <message>
            <source>Bildschärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenCat1</source>
            <translation>Alle Schärfevorgaben.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat4</source>
            <translation>Vorgaben gegen Verwacklung.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3</source>
            <translation>Vorgaben gegen Dunst und Nebel.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2</source>
            <translation>Vorgaben für allgemeine Schärfe.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat5</source>
            <translation>Vorgaben für Porträts.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat6</source>
            <translation>Originales Porträt ohne Vorgaben.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat7</source>
            <translation>Originalbild ohne Vorgaben.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Preset Combobox</source>
            <translation>Eine Schärfevorgabe der gewählten Kategorie wählen.</translation>
        </message>
        <message>
            <source>Automatisch einstellen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenCat1 Auto</source>
            <translation>Misst das Bild und wählt eine Vorgabe für allgemeine Schärfe.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Auto</source>
            <translation>Misst das Bild und wählt eine Vorgabe gegen Unschärfe oder Dunst.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Auto</source>
            <translation>Misst das Bild und wählt eine Porträtvorgabe.</translation>
        </message>
        <message>
            <source>Methode</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenTyp1 Allgemein</source>
            <translation>Allgemeines Schärfen.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp2 DeBlur</source>
            <translation>Verwacklung und Unschärfe reduzieren.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp3 Portrait</source>
            <translation>Porträtschärfe, die Haut glatt lässt.</translation>
        </message>
        <message>
            <source>Schärfen-Farbraum</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SchärfenFarbraum Label</source>
            <translation>Die Farbgewichte, mit denen das Schärfen die Helligkeit beurteilt.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Mittelwert</source>
            <translation>Aus dem Bild gemessene Gewichte.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Auge</source>
            <translation>Gewichte des menschlichen Auges (Vorgabe).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB weiss</source>
            <translation>Gleiche Gewichte für Rot, Grün und Blau.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB rot</source>
            <translation>Vor allem den Rotkanal schärfen.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB orange</source>
            <translation>Vor allem Rot und Grün schärfen (Orange).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB gelb</source>
            <translation>Vor allem Rot und Grün schärfen (Gelb).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB grun</source>
            <translation>Vor allem den Grünkanal schärfen.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB cyan</source>
            <translation>Vor allem Grün und Blau schärfen (Cyan).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB blau</source>
            <translation>Vor allem den Blaukanal schärfen.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB violett</source>
            <translation>Vor allem Rot und Blau schärfen (Violett).</translation>
        </message>
        <message>
            <source>Allgemeine Bildschärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenCat1 Reset</source>
            <translation>Die allgemeine Schärfe zurücksetzen.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypLum</source>
            <translation>Nur die Helligkeit schärfen.</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation type="unfinished">Helligkeit</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypRGB</source>
            <translation>Jeden Farbkanal schärfen.</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation type="unfinished">Farbe</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation type="unfinished">Schärfe</translation>
        </message>
        <message>
            <source>-</source>
            <translation type="unfinished">-</translation>
        </message>
        <message>
            <source>+</source>
            <translation type="unfinished">+</translation>
        </message>
        <message>
            <source>Tooltip Cat1 Schärfe Slider</source>
            <translation>Stärke der Schärfung.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>10</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Cat1 Qualität Slider</source>
            <translation>Qualität der Schärfung; höhere Werte dauern länger.</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Cat1 DeNoise Slider</source>
            <translation>Rauschminderung vor dem Schärfen.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenCat2 Reset</source>
            <translation>Die Verwacklungskorrektur zurücksetzen.</translation>
        </message>
        <message>
            <source>Korrektur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Cat2 Schärfe Slider</source>
            <translation>Stärke der Verwacklungskorrektur.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation type="unfinished">Radius</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Radius Slider</source>
            <translation>Größe der zu korrigierenden Unschärfe.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Quality Slider</source>
            <translation>Qualität der Verwacklungskorrektur.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Cat2 Feinheit Slider</source>
            <translation>Feinheit der korrigierten Details.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 DeNoise Slider</source>
            <translation>Rauschminderung der Verwacklungskorrektur.</translation>
        </message>
        <message>
            <source>Porträt optimieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenCat3 Reset</source>
            <translation>Die Porträtschärfe zurücksetzen.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Schärfe Slider</source>
            <translation>Stärke der Porträtschärfe.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Feinheit Slider</source>
            <translation>Feinheit der geschärften Details.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 DeNoise Slider</source>
            <translation>Glättung von Haut und Rauschen.</translation>
        </message>
        <message>
            <source>Fotografische Einstellungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip SharpenGeneral Reset</source>
            <translation>Die fotografischen Einstellungen zurücksetzen.</translation>
        </message>
        <message>
            <source>Dunst entfernen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Sharpen Dunst Slider</source>
            <translation>Entfernt Dunst und Nebel.</translation>
        </message>
        <message>
            <source>Brillance</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Sharpen Brillance Slider</source>
            <translation>Spreizt die Tonwerte für ein brillantes Bild.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brightness Slider</source>
            <translation>Helligkeit des Bildes.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Color Slider</source>
            <translation>Farbintensität des Bildes.</translation>
        </message>
        <message>
            <source>Struktur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Sharpen Struktur Slider</source>
            <translation>Lokaler Kontrast feiner Strukturen.</translation>
        </message>
        <message>
            <source>Korrektur nicht notwendig</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ok</source>
            <translation type="unfinished">Ok</translation>
        </message>
        <message>
            <source>Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den Eindruck der Überschärfung zu vermeiden.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst &amp; Nebelkorrektur wird abgeraten.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ShPr: Originalbild-Deblur</source>
            <translation>Originalbild-Deblur</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Allg</source>
            <translation>Originalbild-Allg</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Portrait</source>
            <translation>Originalbild-Portrait</translation>
        </message>
        <message>
            <source>ShPr: Schärfe leicht verbessern</source>
            <translation>Schärfe leicht verbessern</translation>
        </message>
        <message>
            <source>ShPr: Schärfe verbessern</source>
            <translation>Schärfe verbessern</translation>
        </message>
        <message>
            <source>ShPr: Schärfe stark verbessern</source>
            <translation>Schärfe stark verbessern</translation>
        </message>
        <message>
            <source>ShPr: Schärfe sehr stark verbessern</source>
            <translation>Schärfe sehr stark verbessern</translation>
        </message>
        <message>
            <source>ShPr: farbstarkes Bild schärfen</source>
            <translation>farbstarkes Bild schärfen</translation>
        </message>
        <message>
            <source>ShPr: leichten Dunst entfernen</source>
            <translation>leichten Dunst entfernen</translation>
        </message>
        <message>
            <source>ShPr: deutlichen Dunst entfernen</source>
            <translation>deutlichen Dunst entfernen</translation>
        </message>
        <message>
            <source>ShPr: starken Dunst entfernen</source>
            <translation>starken Dunst entfernen</translation>
        </message>
        <message>
            <source>ShPr: intensiven Dunst entfernen</source>
            <translation>intensiven Dunst entfernen</translation>
        </message>
        <message>
            <source>ShPr: geringe Verwacklung korrigieren</source>
            <translation>geringe Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: feine Verwacklung korrigieren</source>
            <translation>feine Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: deutliche Verwacklung korrigieren</source>
            <translation>deutliche Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: starke Verwacklung korrigieren</source>
            <translation>starke Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: intensive Verwacklung korrigieren</source>
            <translation>intensive Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: maximale Verwacklung korrigieren</source>
            <translation>maximale Verwacklung</translation>
        </message>
        <message>
            <source>ShPr: Porträt - geringe Schärfe</source>
            <translation>Porträt - geringe Schärfe</translation>
        </message>
        <message>
            <source>ShPr: Porträt - feine Schärfe</source>
            <translation>Porträt - feine Schärfe</translation>
        </message>
        <message>
            <source>ShPr: Porträt - deutliche Schärfe</source>
            <translation>Porträt - deutliche Schärfe</translation>
        </message>
        <message>
            <source>ShPr: Porträt - hohe Schärfe</source>
            <translation>Porträt - hohe Schärfe</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Soft-Look</source>
            <translation>Porträt - Soft-Look</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Schwarz-Weiß</source>
            <translation>Porträt - Schwarz-Weiß</translation>
        </message>
        <message>
            <source>ShPr: Benutzer</source>
            <translation>Benutzer</translation>
        </message>
        <message>
            <source>Filmtyp</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Filmtyp ResetButton</source>
            <translation>Zurück zu keinem Filmtyp.</translation>
        </message>
        <message>
            <source>Tooltip FilmType Browser Button</source>
            <translation>Zeigt das Bild mit jedem Filmtyp zur Auswahl.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp</source>
            <translation>Der Filmlook, der auf das Bild angewendet wird.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PreButton</source>
            <translation>Filmtyp vor den Effekten des Stapels anwenden.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PostButton</source>
            <translation>Filmtyp nach den Effekten des Stapels anwenden.</translation>
        </message>
        <message>
            <source>tooltip Filmtype Intensity Slider</source>
            <translation>Wie stark der Filmlook angewendet wird.</translation>
        </message>
        <message>
            <source>Körnung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Filmtype Graining Slider</source>
            <translation>Die Stärke der Filmkörnung.</translation>
        </message>
        <message>
            <source>Optimierungs-Assistent</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Optimierungs-Assistent</source>
            <translation>Schlägt optimale Werte für Rauschen, Tonwert, Klarheit, Farbe und Schärfe vor.</translation>
        </message>
        <message>
            <source>Tooltip OptimizerVarianten Browser Button</source>
            <translation>Zeigt das Bild mit jedem Optimierungstyp zur Auswahl.</translation>
        </message>
        <message>
            <source>Tooltip OptimizeType Combobox</source>
            <translation>Der Charakter der Optimierung.</translation>
        </message>
        <message>
            <source>Optimierungstyp: natürlich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: brillant</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: fein</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: weich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: intensiv</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: gedeckte Farben</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: High Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungstyp: Low Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Optimizer Reset</source>
            <translation>Löscht alle gelernten Trends des Optimierers.</translation>
        </message>
        <message>
            <source>Alle aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Optimize Alle aktivieren</source>
            <translation>Schaltet alle Optimierungen ein.</translation>
        </message>
        <message>
            <source>Alle abschalten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Optimize Alles abschalten</source>
            <translation>Schaltet alle Optimierungen aus.</translation>
        </message>
        <message>
            <source>tooltip OptimizerOpacity Slider</source>
            <translation>Wie stark die Optimierungen angewendet werden.</translation>
        </message>
        <message>
            <source>optimale Entrauschung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Entrauschen Optimal</source>
            <translation>Entrauscht um den vorgeschlagenen Betrag.</translation>
        </message>
        <message>
            <source>schwächer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>stärker</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Entrauschen Slider</source>
            <translation>Weniger oder mehr Entrauschung als vorgeschlagen.</translation>
        </message>
        <message>
            <source>optimaler Tonwert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Gamma Optimal</source>
            <translation>Stellt die vorgeschlagene Helligkeit der Mitteltöne ein.</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation type="unfinished">dunkel</translation>
        </message>
        <message>
            <source>hell</source>
            <translation type="unfinished">hell</translation>
        </message>
        <message>
            <source>tooltip Gamma Slider</source>
            <translation>Dunklere oder hellere Mitteltöne als vorgeschlagen.</translation>
        </message>
        <message>
            <source>optimale Klarheit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Klarheit Optimal</source>
            <translation>Fügt den vorgeschlagenen lokalen Kontrast hinzu.</translation>
        </message>
        <message>
            <source>tooltip Klarheit Slider</source>
            <translation>Weniger oder mehr Klarheit als vorgeschlagen.</translation>
        </message>
        <message>
            <source>optimale Dynamik</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Farbdynamik Optimal</source>
            <translation>Stellt die vorgeschlagene Farbintensität ein.</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Slider</source>
            <translation>Weniger oder mehr Farbe als vorgeschlagen.</translation>
        </message>
        <message>
            <source>optimale Schärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Schärfen Optimal</source>
            <translation>Schärft um den vorgeschlagenen Betrag.</translation>
        </message>
        <message>
            <source>tooltip Schärfen Slider</source>
            <translation>Weniger oder mehr Schärfung als vorgeschlagen.</translation>
        </message>
        <message>
            <source>Alle Trends löschen?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Trends gelöscht werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Optimierungen einschalten?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lichtwirkung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Lichtwirkung im Tonemapping</source>
            <translation>Wie stark das Tonemapping auf das Bild wirkt.</translation>
        </message>
        <message>
            <source>Tageslicht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Lichtwirkung Tageslicht</source>
            <translation>Natürliches Tageslicht: das Tonemapping wirkt einmal.</translation>
        </message>
        <message>
            <source>Dämmerung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Lichtwirkung Dämmerung</source>
            <translation>Dämmerungslicht: das Tonemapping wirkt zweimal.</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation type="unfinished">Nacht</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Nacht</source>
            <translation>Nachtlicht: das Tonemapping wirkt dreimal.</translation>
        </message>
        <message>
            <source>Detailschutz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip TM Detailschutz Slider</source>
            <translation>Schützt feine Details an Kanten vor dem Tonemapping.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ keiner</source>
            <translation>Kein Strukturtyp.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Landschaft</source>
            <translation>Landschaft: Wiesen, Himmel und Wolken.</translation>
        </message>
        <message>
            <source>organisch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>blauer Himmel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wolken/Nebel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>andere</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Altstadt</source>
            <translation>Altstadt: Himmel, Holz und Stein.</translation>
        </message>
        <message>
            <source>Himmel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Holz/Steine</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Beton/Wolken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Strand</source>
            <translation>Strand: Sand, Wasser und Gischt.</translation>
        </message>
        <message>
            <source>Sand</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wasser/Himmel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wolken/Gischt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Blumen</source>
            <translation>Blumen: Blüten und Blätter.</translation>
        </message>
        <message>
            <source>Blüten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Wald</source>
            <translation>Wald: grünes und herbstliches Laub.</translation>
        </message>
        <message>
            <source>grünes Laub</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Herbstlaub</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Himmel/Wolken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Wüste</source>
            <translation>Wüste: Sand und Stein.</translation>
        </message>
        <message>
            <source>Sand/Steine</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Schneeberge</source>
            <translation>Schneeberge: Schnee, Himmel und Vegetation.</translation>
        </message>
        <message>
            <source>Schnee/Wolken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Schärfe</source>
            <translation>Klassen nach Schärfe.</translation>
        </message>
        <message>
            <source>hohe Schärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>mittlere Schärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>geringe Schärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>leer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Helligkeit</source>
            <translation>Klassen nach Helligkeit.</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Schatten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Typ Farbe</source>
            <translation>Klassen nach Farbstärke.</translation>
        </message>
        <message>
            <source>kräftige Farbe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>normale Farbe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gringe Farbe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Struktur-Assistent</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur-Assistent</source>
            <translation>Gewichtet die Bildinhalte der gewählten Szene.</translation>
        </message>
        <message>
            <source>tooltip Struktur anzeigen</source>
            <translation>Zeigt die erkannte Struktur.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Zero</source>
            <translation>Setzt alle Klassen auf 0 %.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Full</source>
            <translation>Setzt alle Klassen auf 100 %.</translation>
        </message>
        <message>
            <source>0%</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>100%</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Struktur Slider</source>
            <translation>Das Gewicht dieses Bildinhalts.</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation type="unfinished">Glättung</translation>
        </message>
        <message>
            <source>tooltip Struktur Glättung Slider</source>
            <translation>Wie weich die Klassen ineinander übergehen.</translation>
        </message>
        <message>
            <source>Geometrien einfügen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Titel Echtzeit-Wiedergabe</source>
            <translation>Echtzeit-Wiedergabe</translation>
        </message>
        <message>
            <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
            <translation>Die Echtzeit-Wiedergabe ist nur im Vorschaumodus möglich. Vorschaumodus einschalten?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetCombineWindow</name>
        <message>
            <source>Voreinstellungen kombinieren</source>
            <translation>Voreinstellungen kombinieren</translation>
        </message>
        <message>
            <source>PostProcessing Preset A</source>
            <translation>Erste Voreinstellung: ihre Operatoren kommen zuerst.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox A</source>
            <translation>Vorschau der ersten Voreinstellung.</translation>
        </message>
        <message>
            <source>PostProcessing Preset B</source>
            <translation>Zweite Voreinstellung: ihre Operatoren folgen denen der ersten.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox B</source>
            <translation>Vorschau der zweiten Voreinstellung.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox Result</source>
            <translation>Vorschau der kombinierten Voreinstellung.</translation>
        </message>
        <message>
            <source>Addieren</source>
            <translation>Addieren</translation>
        </message>
        <message>
            <source>Kombinieren</source>
            <translation>Kombinieren</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Kombinieren ausführen</source>
            <translation>Kombinierte Voreinstellung als neue Benutzervoreinstellung speichern</translation>
        </message>
        <message>
            <source>Kombinieren abbrechen</source>
            <translation>Schließen, ohne zu kombinieren</translation>
        </message>
        <message>
            <source>HDRPresetCombineWindow Addition</source>
            <translation>&lt;h3&gt;Voreinstellungen kombinieren&lt;/h3&gt;&lt;p&gt;Wählen Sie zwei Voreinstellungen. Die kombinierte Voreinstellung führt erst die Operatoren der ersten, dann die der zweiten aus. &lt;b&gt;Kombinieren&lt;/b&gt; fragt nach einem Namen und legt das Ergebnis bei Ihren Benutzervoreinstellungen ab.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Vergeben sie einen Namen:</translation>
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
            <translation>Duplizieren</translation>
        </message>
        <message>
            <source>Zurücksetzen</source>
            <translation>Zurücksetzen</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Einstellungen speichern</translation>
        </message>
        <message>
            <source>Umbenennen</source>
            <translation>Umbenennen</translation>
        </message>
        <message>
            <source>Löschen</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Nach oben</source>
            <translation>Nach oben</translation>
        </message>
        <message>
            <source>Nach unten</source>
            <translation>Nach unten</translation>
        </message>
        <message>
            <source>Voreinstellung kopieren</source>
            <translation>Voreinstellung kopieren</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Vergeben sie einen Namen:</translation>
        </message>
        <message>
            <source>Kopie</source>
            <translation>Kopie</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Voreinstellung umbenennen</source>
            <translation>Voreinstellung umbenennen</translation>
        </message>
        <message>
            <source>Vergeben sie einen neuen Namen:</source>
            <translation>Vergeben sie einen neuen Namen:</translation>
        </message>
        <message>
            <source>Voreinstellung zurücksetzen</source>
            <translation>Voreinstellung zurücksetzen</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</source>
            <translation>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Nein</translation>
        </message>
        <message>
            <source>Voreinstellung löschen</source>
            <translation>Voreinstellung löschen</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich gelöscht werden?</source>
            <translation>Soll die Voreinstellung "%1" wirklich gelöscht werden?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetsDockWidget</name>
        <message>
            <source>Alle</source>
            <translation>Alle</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Benutzer</translation>
        </message>
        <message>
            <source>Natürlich</source>
            <translation>Natürlich</translation>
        </message>
        <message>
            <source>Surreal</source>
            <translation>Surreal</translation>
        </message>
        <message>
            <source>Landschaft</source>
            <translation>Landschaft</translation>
        </message>
        <message>
            <source>Architektur</source>
            <translation>Architektur</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>Künstlerisch</source>
            <translation>Künstlerisch</translation>
        </message>
        <message>
            <source>Critical error</source>
            <translation>Kritischer Fehler</translation>
        </message>
        <message>
            <source>No post-processing presets found! Please reinstall...</source>
            <translation>Keine Voreinstellungen gefunden! Bitte installieren Sie das Programm neu.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox</source>
            <translation>Klicken, um diese Voreinstellung auf das Bild anzuwenden.</translation>
        </message>
        <message>
            <source>HDRPresetsDockWidget keenframe</source>
            <translation>&lt;h3&gt;Voreinstellungen&lt;/h3&gt;&lt;p&gt;Jede Kachel zeigt eine Voreinstellung angewendet auf Ihr Bild. Ein Klick wendet sie an; die Knöpfe darüber zeigen nur die Voreinstellungen einer Kategorie. Ein Rechtsklick auf eine Kachel dupliziert, setzt zurück oder verschiebt sie, einer auf das Dock kombiniert, importiert, exportiert, erzeugt eine Galerie oder durchsucht die Voreinstellungen.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Kombinieren…</source>
            <translation>Kombinieren…</translation>
        </message>
        <message>
            <source>Importieren…</source>
            <translation>Importieren…</translation>
        </message>
        <message>
            <source>Exportieren…</source>
            <translation>Exportieren…</translation>
        </message>
        <message>
            <source>Galerie erzeugen…</source>
            <translation>Galerie erzeugen…</translation>
        </message>
        <message>
            <source>Voreinstellungen durchsuchen…</source>
            <translation>Voreinstellungen durchsuchen…</translation>
        </message>
        <message>
            <source>Presets importieren</source>
            <translation>Presets importieren</translation>
        </message>
        <message>
            <source>Importierte Presets:</source>
            <translation>Importierte Presets:</translation>
        </message>
        <message>
            <source>Bereits vorhandene Presets:</source>
            <translation>Bereits vorhandene Presets:</translation>
        </message>
        <message>
            <source>Inkompatible Presets:</source>
            <translation>Inkompatible Presets:</translation>
        </message>
        <message>
            <source>Fehlerhafte Presets:</source>
            <translation>Fehlerhafte Presets:</translation>
        </message>
        <message>
            <source>Zu Addons gehörende Presets:</source>
            <translation>Zu Addons gehörende Presets:</translation>
        </message>
        <message>
            <source>Preset Import Messagetitle</source>
            <translation>Voreinstellungen importieren</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>MyPreset</source>
            <translation>Meine Voreinstellung</translation>
        </message>
        <message>
            <source>Preset exportieren</source>
            <translation>Preset exportieren</translation>
        </message>
        <message>
            <source>Vorschaumodus?</source>
            <translation>Vorschaumodus?</translation>
        </message>
        <message>
            <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
            <translation>Soll die Gallerie in der Vorschaugröße erzeugt werden?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Nein</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Speicherpfad auswählen</translation>
        </message>
        <message>
            <source>Originalbild</source>
            <translation>Originalbild</translation>
        </message>
        <message>
            <source>Berechnung abbrechen?</source>
            <translation>Berechnung abbrechen?</translation>
        </message>
        <message>
            <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
            <translation>Soll die Berechnung der Galerie wirklich abgebrochen werden?</translation>
        </message>
        <message>
            <source>Gallery</source>
            <translation>Galerie</translation>
        </message>
        <message>
            <source>Kamera</source>
            <translation>Kamera</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>created with</source>
            <translation>erstellt mit</translation>
        </message>
        <message>
            <source>Leere Auswahl</source>
            <translation>Leere Auswahl</translation>
        </message>
        <message>
            <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
            <translation>Aktuell sind keine Voreinstellungen ausgewählt</translation>
        </message>
        <message>
            <source>Viele Bilder zur Berechnung</source>
            <translation>Viele Bilder zur Berechnung</translation>
        </message>
        <message>
            <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
            <translation>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</translation>
        </message>
        <message>
            <source>Stile</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRProgressThread</name>
        <message>
            <source>Fortschritt</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRProgressWindow</name>
        <message>
            <source>Fortfahren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abbrechen</source>
            <translation type="unfinished">Abbrechen</translation>
        </message>
        <message>
            <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRRAWDevelopmentWindow</name>
        <message>
            <source>1st order BSpline</source>
            <translation>B-Spline 1. Ordnung</translation>
        </message>
        <message>
            <source>bilinear</source>
            <translation>Bilinear</translation>
        </message>
        <message>
            <source>cubic bspline</source>
            <translation>Kubischer B-Spline</translation>
        </message>
        <message>
            <source>cubic</source>
            <translation>Bikubisch</translation>
        </message>
        <message>
            <source>O-Spline</source>
            <translation>O-Spline</translation>
        </message>
        <message>
            <source>sinc filter</source>
            <translation>Sinc-Filter (Lanczos)</translation>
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
            <translation>Keine Interpolation</translation>
        </message>
        <message>
            <source>Interpolation linear</source>
            <translation>Lineare Interpolation</translation>
        </message>
        <message>
            <source>Interpolation quadratisch</source>
            <translation>Quadratische Interpolation</translation>
        </message>
        <message>
            <source>Interpolation kubisch</source>
            <translation>Kubische Interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve</source>
            <translation>S-Kurven-Interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve quadratisch</source>
            <translation>Quadratische S-Kurven-Interpolation</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve kubisch</source>
            <translation>Kubische S-Kurven-Interpolation</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation type="unfinished">Landschaft/Himmel</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation type="unfinished">Straßen/Gebäude</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation type="unfinished">Menschen/Tiere</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation type="unfinished">Sportwagen/Feuer</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ImageType</source>
            <translation>Bildtyp</translation>
        </message>
        <message>
            <source>Tooltip Groupbox ImageType</source>
            <translation>Wählen Sie, welche Art von Motiv das Bild zeigt</translation>
        </message>
        <message>
            <source>Tooltip ImageType Landschaft</source>
            <translation>Landschaft</translation>
        </message>
        <message>
            <source>Tooltip ImageType Architektur</source>
            <translation>Architektur</translation>
        </message>
        <message>
            <source>Tooltip ImageType Nachtaufnahme</source>
            <translation>Nachtaufnahme</translation>
        </message>
        <message>
            <source>Tooltip ImageType Portrait</source>
            <translation>Porträt</translation>
        </message>
        <message>
            <source>Tooltip ImageType alteGewölbe</source>
            <translation>Alte Gewölbe und Keller</translation>
        </message>
        <message>
            <source>Tooltip ImageType Innenaufnahmen</source>
            <translation>Innenaufnahme</translation>
        </message>
        <message>
            <source>Tooltip ImageType Botanik</source>
            <translation>Pflanzen und Blumen</translation>
        </message>
        <message>
            <source>Tooltip ImageType Gewaesser</source>
            <translation>Gewässer</translation>
        </message>
        <message>
            <source>Tooltip ImageType Makroaufnahme</source>
            <translation>Makroaufnahme</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation type="unfinished">Skalierung</translation>
        </message>
        <message>
            <source>RAW Skalierung Groupbox</source>
            <translation>Skaliert das Bild beim Laden</translation>
        </message>
        <message>
            <source>RAW Skalierung Spinbox</source>
            <translation>Größe des geladenen Bildes in Prozent des Originals</translation>
        </message>
        <message>
            <source>RAW Skalierung Methode</source>
            <translation>Filter für die Skalierung</translation>
        </message>
        <message>
            <source>Farbraum</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Farbraum Groupbox</source>
            <translation>Entwickelt RAW-Dateien im gewählten Farbraum und wandelt andere Bilder beim Laden in ihn; gespeicherte Bilder tragen sein Farbprofil</translation>
        </message>
        <message>
            <source>RAW Farbraum</source>
            <translation>Farbraum, in den das Bild entwickelt oder gewandelt wird</translation>
        </message>
        <message>
            <source>Weißabgleich</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW WhiteBalance Groupbox</source>
            <translation>Korrigiert die Lichtfarbe beim Laden des Bildes</translation>
        </message>
        <message>
            <source>RAW-Optionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optionen Groupbox</source>
            <translation>Optionen für Kamera-RAW-Dateien</translation>
        </message>
        <message>
            <source>automatische Optimieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip RAW auto-Optimize </source>
            <translation>Optimiert die RAW-Daten automatisch</translation>
        </message>
        <message>
            <source>automatische Drehung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Exif Orientation Automatic Rotate</source>
            <translation>Dreht das Bild nach der Lageangabe der Kamera</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW DeNoise Groupbox</source>
            <translation>Entrauscht das Bild beim Laden</translation>
        </message>
        <message>
            <source>Qualität normal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip DeNoise Quality normal</source>
            <translation>Normales Entrauschen: schnell</translation>
        </message>
        <message>
            <source>Qualität hoch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip DeNoise Quality hoch</source>
            <translation>Luminanz-Entrauschen: erhält mehr Details</translation>
        </message>
        <message>
            <source>Qualität ultra</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip DeNoise Quality ultra</source>
            <translation>Starkes Luminanz-Entrauschen</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation type="unfinished">Schärfe</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation type="unfinished">scharf</translation>
        </message>
        <message>
            <source>weich</source>
            <translation type="unfinished">weich</translation>
        </message>
        <message>
            <source>%</source>
            <translation type="unfinished">%</translation>
        </message>
        <message>
            <source>RAW DeNoise Slider Schärfe</source>
            <translation>Von scharf (wenig Entrauschen) bis weich (starkes Entrauschen)</translation>
        </message>
        <message>
            <source>dunkle Bilder stärker entrauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW DeNoise dunklere Bilder</source>
            <translation>Dunkle Töne werden stärker entrauscht als helle</translation>
        </message>
        <message>
            <source>Hotpixel korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW DeNoise HotPixel</source>
            <translation>Entfernt einzelne helle Pixel des Sensors</translation>
        </message>
        <message>
            <source>Optimierung der Belichtung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optimize Groupbox</source>
            <translation>Optimiert die Belichtung beim Laden</translation>
        </message>
        <message>
            <source>Belichtung optimieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optimize Belichtung optimieren</source>
            <translation>Gleicht die Helligkeit der Belichtungen an</translation>
        </message>
        <message>
            <source>dunkle Bereiche farblich optimieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optimize Darkgrey</source>
            <translation>Hellt dunkle Töne auf und holt ihre Farbe hervor</translation>
        </message>
        <message>
            <source>Details in Lichtern extrahieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optimize Lights</source>
            <translation>Holt Details in hellen Bereichen zurück</translation>
        </message>
        <message>
            <source>original Sensordaten verwenden (RAW)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Optimize SensorData</source>
            <translation>Arbeitet mit den unverarbeiteten Sensordaten einer RAW-Datei</translation>
        </message>
        <message>
            <source>Ausrichtung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Alignment Groupbox</source>
            <translation>Richtet die Belichtungen beim Laden aus</translation>
        </message>
        <message>
            <source>Qualität schnell</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Align Quality low</source>
            <translation>Schnelle Ausrichtung</translation>
        </message>
        <message>
            <source>Tooltip Align Quality normal</source>
            <translation>Normale Ausrichtung</translation>
        </message>
        <message>
            <source>Tooltip Align Quality high</source>
            <translation>Genaue Ausrichtung</translation>
        </message>
        <message>
            <source>Tooltip Align Quality Ultra</source>
            <translation>Genaueste Ausrichtung; dauert am längsten</translation>
        </message>
        <message>
            <source>automatischer Beschnitt ausgerichteter Bilder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW automatischer Beschnitt</source>
            <translation>Schneidet die Ränder ab, die beim Ausrichten leer bleiben</translation>
        </message>
        <message>
            <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
            <translation>Interpolation, die Ausrichtungsartefakte verringert</translation>
        </message>
        <message>
            <source>Verschiebung korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Align Verschiebung</source>
            <translation>Korrigiert eine Verschiebung zwischen den Belichtungen</translation>
        </message>
        <message>
            <source>Kamerarotation korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Align Rotate</source>
            <translation>Korrigiert eine Drehung oder einen Zoom der Kamera zwischen den Belichtungen</translation>
        </message>
        <message>
            <source>Kamerazoom korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bewegung/ Scherung/ Drehung korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Align Ghosting/Details</source>
            <translation>Korrigiert örtliche Bewegung, Scherung und Drehung</translation>
        </message>
        <message>
            <source>Mikrodetails korrigieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Align Mikrodetails</source>
            <translation>Richtet die feinsten Details aus</translation>
        </message>
        <message>
            <source>Genauigkeit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gering</source>
            <translation type="unfinished">gering</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>RAW Align Genauigkeit Slider</source>
            <translation>Genauigkeit der Ausrichtung</translation>
        </message>
        <message>
            <source>Suchradius</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>px</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW Align Suchradius Slider</source>
            <translation>Wie weit die Ausrichtung sucht</translation>
        </message>
        <message>
            <source>genetischen Algorithmus verwenden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW genetischer Algorithmus</source>
            <translation>Sucht die Ausrichtung mit einem genetischen Algorithmus</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation type="unfinished">Geisterbildkorrektur</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Entfernt Geisterbilder bewegter Objekte beim Laden</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Lokale Methode verwenden</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Beurteilt Bewegung Bereich für Bereich</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Art der Szene für die lokale Methode</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation type="unfinished">Intensität</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Stärke der Geisterbildkorrektur</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Schärfe der Masken der Geisterbildkorrektur</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>360°-Panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>Das Bild ist ein 360°-Panorama, dessen linker und rechter Rand sich treffen</translation>
        </message>
        <message>
            <source>RAW auf Standardwerte zurücksetzen</source>
            <translation>Setzt alle Optionen auf ihre Standardwerte zurück</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Fenster immer anzeigen</source>
            <translation>Zeigt dieses Fenster vor jedem Laden eines Bildes</translation>
        </message>
        <message>
            <source>RAW Bestätigen</source>
            <translation>Bestätigen und fortfahren</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe Topic</source>
            <translation>&lt;b&gt;RAW-Entwicklung&lt;/b&gt;&lt;br/&gt;</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe VERSION_NORMAL</source>
            <translation>Wählen Sie, wie Bilder beim Laden vorbereitet werden: den Farbraum, in dem sie aufgenommen wurden, und den Weißabgleich des Lichts. Die Optionen gelten für jedes Bild, das ab jetzt geladen wird.</translation>
        </message>
        <message>
            <source>automatisch</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kerzenschein</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glühbirne 60 Watt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glühbirne 100 Watt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Glühbirne 200 Watt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Halogenlampe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Leuchtstofflampe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Morgen-/Abendsonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vor-/Nachmittagssonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mittagssonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bedeckter Himmel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nebel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Blauer Himmel (Schatten)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nördliches Himmelslicht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW WhiteBalance Listbox</source>
            <translation>Wählen Sie das Licht, in dem das Bild aufgenommen wurde</translation>
        </message>
        <message>
            <source>Farbtemperatur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW WhiteBalance Temperatur Slider</source>
            <translation>Farbtemperatur des Lichts in Kelvin; zum Wählen auf den Streifen darunter klicken oder ziehen</translation>
        </message>
    </context>
    <context>
        <name>HDRRawformatWindow</name>
        <message>
            <source>Rawformat Window Title</source>
            <translation>Unterstützte Kameras</translation>
        </message>
        <message>
            <source>Hersteller:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Hersteller wählen</source>
            <translation>Zeigt nur die Kameras eines Herstellers</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip Rawformat im Browser öffnen</source>
            <translation>Öffnet diese Liste im Webbrowser, zum Beispiel zum Drucken</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rawformat Window verlassen</source>
            <translation>Schließt die Kameraliste</translation>
        </message>
        <message>
            <source>alle Hersteller</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rawformat Title</source>
            <translation>Kameras, deren RAW-Dateien Keenframe entwickelt</translation>
        </message>
        <message>
            <source>Suchfilter</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRShortcutWindow</name>
        <message>
            <source>Shortcut Window Title</source>
            <translation>Tastenkürzel</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip im Browser öffnen</source>
            <translation>Öffnet diese Liste zum Drucken im Webbrowser</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Shortcut Window verlassen</source>
            <translation>Die Liste der Tastenkürzel schließen</translation>
        </message>
        <message>
            <source>KEY_Shift</source>
            <translation>Umschalt</translation>
        </message>
        <message>
            <source>KEY_Alt</source>
            <translation>Alt</translation>
        </message>
        <message>
            <source>KEY_Ctrl</source>
            <translation>Strg</translation>
        </message>
        <message>
            <source>KEY_Del</source>
            <translation>Entf</translation>
        </message>
        <message>
            <source>KEY_Space</source>
            <translation>Leertaste</translation>
        </message>
        <message>
            <source>KEY_Enter</source>
            <translation>Eingabe</translation>
        </message>
        <message>
            <source>KEY_Home</source>
            <translation>Pos1</translation>
        </message>
        <message>
            <source>KEY_End</source>
            <translation>Ende</translation>
        </message>
        <message>
            <source>Shortcut Title</source>
            <translation>Tastenkürzel von Keenframe</translation>
        </message>
        <message>
            <source>Category [Menu]</source>
            <translation>Menübefehle</translation>
        </message>
        <message>
            <source>Category [Other]</source>
            <translation>Ansicht</translation>
        </message>
        <message>
            <source>Category [HistoryViewer]</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Category [StencilPainter]</source>
            <translation>Schablonenfenster</translation>
        </message>
        <message>
            <source>Category [CropWindow]</source>
            <translation>Zuschneidefenster</translation>
        </message>
        <message>
            <source>[Menu]newprojectact</source>
            <translation>Startseite</translation>
        </message>
        <message>
            <source>[Menu]openProjectAct</source>
            <translation>Projekt öffnen</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAct</source>
            <translation>Projekt speichern</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAsAct</source>
            <translation>Projekt speichern unter</translation>
        </message>
        <message>
            <source>[Menu]loadImageAct</source>
            <translation>Einzelbild laden</translation>
        </message>
        <message>
            <source>[Menu]saveResultImageAct</source>
            <translation>Ergebnisbild speichern</translation>
        </message>
        <message>
            <source>[Menu]sendResultImageToAct</source>
            <translation>Ergebnisbild extern öffnen</translation>
        </message>
        <message>
            <source>[Menu]setUndoAct</source>
            <translation>Undopunkt setzen</translation>
        </message>
        <message>
            <source>[Menu]timelineWindowAct</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>[Menu]exitAct</source>
            <translation>Beenden</translation>
        </message>
        <message>
            <source>[Menu]postProcessingAct</source>
            <translation>Tonemapping/Post-Processing</translation>
        </message>
        <message>
            <source>[Menu]rawDevelopmentAct</source>
            <translation>RAW-Entwicklung</translation>
        </message>
        <message>
            <source>[Menu]restoreDefaultWindowStateAct</source>
            <translation>Fenster zurücksetzen</translation>
        </message>
        <message>
            <source>[Menu]propertiesAct</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>[Menu]homepageAct</source>
            <translation>Homepage</translation>
        </message>
        <message>
            <source>[Menu]aboutAct</source>
            <translation>Über Keenframe</translation>
        </message>
        <message>
            <source>[Menu]showExifAct</source>
            <translation>Exif anzeigen</translation>
        </message>
        <message>
            <source>[Menu]showHistogramMenuAct</source>
            <translation>Histogramm anzeigen</translation>
        </message>
        <message>
            <source>[Menu]showFullscreenAct</source>
            <translation>Interface ein/ausblenden</translation>
        </message>
        <message>
            <source>[Menu]frameColorAct</source>
            <translation>Rahmenfarbe</translation>
        </message>
        <message>
            <source>[Other]zoomIn</source>
            <translation>Vergrößern</translation>
        </message>
        <message>
            <source>[Other]zoomOut</source>
            <translation>Verkleinern</translation>
        </message>
        <message>
            <source>[Other]zoomActualSize</source>
            <translation>Originalgröße (1:1)</translation>
        </message>
        <message>
            <source>[Other]magnifierLock</source>
            <translation>Lupe festhalten</translation>
        </message>
        <message>
            <source>[Menu]createExposureSeriesAct</source>
            <translation>Belichtungsreihe erzeugen</translation>
        </message>
        <message>
            <source>[Menu]exportExposureSeriesAct</source>
            <translation>Belichtungsreihe exportieren</translation>
        </message>
        <message>
            <source>KEY_PgU</source>
            <translation>Bild auf</translation>
        </message>
        <message>
            <source>KEY_PgD</source>
            <translation>Bild ab</translation>
        </message>
        <message>
            <source>KEY_Up</source>
            <translation>Pfeil hoch</translation>
        </message>
        <message>
            <source>KEY_Down</source>
            <translation>Pfeil runter</translation>
        </message>
        <message>
            <source>KEY_Left</source>
            <translation>Pfeil links</translation>
        </message>
        <message>
            <source>KEY_Right</source>
            <translation>Pfeil rechts</translation>
        </message>
        <message>
            <source>[HistoryViewer]previousPage</source>
            <translation>Vorherige Seite</translation>
        </message>
        <message>
            <source>[HistoryViewer]nextPage</source>
            <translation>Nächste Seite</translation>
        </message>
        <message>
            <source>[HistoryViewer]toStart</source>
            <translation>Zum ersten Eintrag</translation>
        </message>
        <message>
            <source>[HistoryViewer]toEnd</source>
            <translation>Zum letzten Eintrag</translation>
        </message>
        <message>
            <source>[HistoryViewer]toPrev</source>
            <translation>Vorheriger Eintrag</translation>
        </message>
        <message>
            <source>[HistoryViewer]toNext</source>
            <translation>Nächster Eintrag</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomIn</source>
            <translation>Vergrößern</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomOut</source>
            <translation>Verkleinern</translation>
        </message>
        <message>
            <source>[StencilPainter]moveLeft</source>
            <translation>Schablone nach links</translation>
        </message>
        <message>
            <source>[StencilPainter]moveRight</source>
            <translation>Schablone nach rechts</translation>
        </message>
        <message>
            <source>[StencilPainter]moveUp</source>
            <translation>Schablone nach oben</translation>
        </message>
        <message>
            <source>[StencilPainter]moveDown</source>
            <translation>Schablone nach unten</translation>
        </message>
        <message>
            <source>[StencilPainter]selectPrevious</source>
            <translation>Vorherige Schablone wählen</translation>
        </message>
        <message>
            <source>[StencilPainter]selectNext</source>
            <translation>Nächste Schablone wählen</translation>
        </message>
        <message>
            <source>[StencilPainter]enableStencils</source>
            <translation>Schablonen ein/aus</translation>
        </message>
        <message>
            <source>[StencilPainter]newStencil</source>
            <translation>Neue Schablone</translation>
        </message>
        <message>
            <source>[StencilPainter]deleteSelected</source>
            <translation>Gewählte Schablone löschen</translation>
        </message>
        <message>
            <source>[StencilPainter]sizePlus</source>
            <translation>Schablone größer</translation>
        </message>
        <message>
            <source>[StencilPainter]sizeMinus</source>
            <translation>Schablone kleiner</translation>
        </message>
        <message>
            <source>[CropWindow]moveLeft</source>
            <translation>Ausschnitt nach links</translation>
        </message>
        <message>
            <source>[CropWindow]moveRight</source>
            <translation>Ausschnitt nach rechts</translation>
        </message>
        <message>
            <source>[CropWindow]moveUp</source>
            <translation>Ausschnitt nach oben</translation>
        </message>
        <message>
            <source>[CropWindow]moveDown</source>
            <translation>Ausschnitt nach unten</translation>
        </message>
    </context>
    <context>
        <name>HDRSlider</name>
        <message>
            <source>%</source>
            <translation type="unfinished">%</translation>
        </message>
    </context>
    <context>
        <name>HDRStatisticWindow</name>
        <message>
            <source>Statistic Window Title</source>
            <translation>Statistik</translation>
        </message>
        <message>
            <source>Statistic Exit</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>tooltip StatistikWindow verlassen</source>
            <translation>Schließt die Statistik.</translation>
        </message>
    </context>
    <context>
        <name>HDRStyleSelectWindow</name>
        <message>
            <source>Interface Stil anpassen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stil anpassen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip ColorSelectLabel</source>
            <translation>Klicken Sie eine Farbe an, um sie zur Hauptfarbe der Oberfläche zu machen.</translation>
        </message>
        <message>
            <source>Tooltip ColorLabel</source>
            <translation>Die gewählte Hauptfarbe.</translation>
        </message>
        <message>
            <source>helles Design</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip helles Design</source>
            <translation>Verwendet einen hellen statt eines dunklen Hintergrunds.</translation>
        </message>
        <message>
            <source>rundes Design</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tooltip rundes Design</source>
            <translation>Zeichnet Bedienelemente mit abgerundeten Ecken.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation type="unfinished">Übernehmen</translation>
        </message>
        <message>
            <source>tooltip Übernehmen</source>
            <translation>Verwendet den gewählten Stil.</translation>
        </message>
        <message>
            <source>Verwerfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Verwerfen</source>
            <translation>Behält den bisherigen Stil.</translation>
        </message>
    </context>
    <context>
        <name>HDRTimelineDockWidget</name>
        <message>
            <source>tooltip Timeline-Punkt einladen</source>
            <translation>Diesen Timeline-Punkt einladen</translation>
        </message>
        <message>
            <source>tooltip Timeline-Punkt löschen</source>
            <translation>Diesen Timeline-Punkt löschen</translation>
        </message>
        <message>
            <source>Undo-Punkt konnte nicht gelöscht werden: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo-Eintrag</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo-Einträge</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>verfügbar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Löschen eines Undo-Punktes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja</source>
            <translation type="unfinished">Ja</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation type="unfinished">Nein</translation>
        </message>
    </context>
    <context>
        <name>HDRTonemappingListWidget</name>
        <message>
            <source>hinzufügen</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>HDRWelcomeWindow</name>
        <message>
            <source>Willkommen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Checkbox immer anzeigen</source>
            <translation>Dieses Fenster bei jedem Start zeigen</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Welcome verlassen</source>
            <translation>Das Begrüßungsfenster schließen</translation>
        </message>
    </context>
    <context>
        <name>IExposure</name>
        <message>
            <source>Kritischer Fehler</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ok</source>
            <translation type="unfinished">Ok</translation>
        </message>
    </context>
    <context>
        <name>ImageHeader</name>
        <message>
            <source>Kein Dateiname angegeben</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei nicht gefunden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ist ein Ordner, keine Datei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei kann nicht gelesen werden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei ist kein Bild</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ihr Bild lässt sich nicht lesen.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>sie endet vor dem Ende des Bildes.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei ist beschädigt oder abgeschnitten:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Datei wurde verändert, während sie gelesen wurde.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>PPOperators.xml</name>
        <message>
            <source>Tonemapping Fattal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelTMfattal</source>
            <translation>Verringert den Dynamikumfang, indem starke Gradienten gedämpft werden; feine Details bleiben erhalten.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation type="unfinished">Radius</translation>
        </message>
        <message>
            <source>tooltip TM Radius</source>
            <translation>Größe der Umgebung, die die Kompression betrachtet.</translation>
        </message>
        <message>
            <source>klein</source>
            <translation type="unfinished">klein</translation>
        </message>
        <message>
            <source>groß</source>
            <translation type="unfinished">groß</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation type="unfinished">Intensität</translation>
        </message>
        <message>
            <source>tooltip TM Intensität</source>
            <translation>Gesamtstärke des Tonemappings.</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation type="unfinished">niedrig</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation type="unfinished">hoch</translation>
        </message>
        <message>
            <source>Lichtkompression</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip TM Lichtkompression</source>
            <translation>Wie stark helle Bereiche komprimiert werden.</translation>
        </message>
        <message>
            <source>gering</source>
            <translation type="unfinished">gering</translation>
        </message>
        <message>
            <source>stark</source>
            <translation type="unfinished">stark</translation>
        </message>
        <message>
            <source>Makrodetail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip TM Makrodetail</source>
            <translation>Kontrast großer Strukturen.</translation>
        </message>
        <message>
            <source>Mikrodetail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip TM Mikrodetail</source>
            <translation>Kontrast feiner Strukturen.</translation>
        </message>
        <message>
            <source>Maskierung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip TM Maskierung</source>
            <translation>Stärke der Wirkung nach Helligkeit, links Schatten, rechts Lichter.</translation>
        </message>
        <message>
            <source>tooltip LayerEffekt Combo</source>
            <translation>Wie das Ergebnis des Operators über das Bild darunter gelegt wird.</translation>
        </message>
        <message>
            <source>Geometrie</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip Geometry</source>
            <translation>Bereiche des Bildes, in denen der Operator wirkt.</translation>
        </message>
        <message>
            <source>adaptive Bildschärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelGradientSharpen</source>
            <translation>Schärft entlang von Kanten nach ihrem Gradienten und lässt flache Bereiche unberührt.</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Radius</source>
            <translation>Breite der geschärften Kanten.</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation type="unfinished">Stärke</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Stärke</source>
            <translation>Wie stark die Kanten geschärft werden.</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation type="unfinished">schwach</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation type="unfinished">Glättung</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Glättung</source>
            <translation>Glättet die Flächen zwischen den Kanten.</translation>
        </message>
        <message>
            <source>Artefakte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH GradientSharpen Artefakt</source>
            <translation>Unterdrückt Säume und Überschwinger an starken Kanten.</translation>
        </message>
        <message>
            <source>Rauschreduktion</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH GradientSharpen Rauschen</source>
            <translation>Verhindert, dass Rauschen mitgeschärft wird.</translation>
        </message>
        <message>
            <source>Farbkorrektur</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH GradientSharpen Farbkorrektur</source>
            <translation>Hält die Farben geschärfter Kanten treu.</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelSharpen</source>
            <translation>Klassisches Schärfen des ganzen Bildes.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Stärke</source>
            <translation>Wie stark das Bild geschärft wird.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Maskierung</source>
            <translation>Stärke der Schärfung nach Helligkeit, links Schatten, rechts Lichter.</translation>
        </message>
        <message>
            <source>lokaler Kontrast</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelLocalContrast</source>
            <translation>Hebt den Kontrast von Strukturen der gewählten Größe an.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Radius</source>
            <translation>Größe der Strukturen, deren Kontrast angehoben wird.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Stärke</source>
            <translation>Wie stark der lokale Kontrast angehoben wird.</translation>
        </message>
        <message>
            <source>HD-Schärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelHDSharpen</source>
            <translation>Detailerhaltende Schärfung, die feine Texturen zurückholt.</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Stärke</source>
            <translation>Wie viel Detail hinzukommt.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH HDSharpen Qualität</source>
            <translation>Höhere Qualität betrachtet mehr Nachbarn und dauert länger.</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>HD-Luminanzschärfe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelHDLumSharpen</source>
            <translation>Detailerhaltende Schärfung nur der Helligkeit, ohne Farbsäume.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Stärke</source>
            <translation>Wie viel Detail hinzukommt.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Qualität</source>
            <translation>Höhere Qualität betrachtet mehr Nachbarn und dauert länger.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelKernelSharpen</source>
            <translation>Macht eine leichte Unschärfe des ganzen Bildes rückgängig, etwa durch Verwacklung oder ein weiches Objektiv.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Radius</source>
            <translation>Größe der Unschärfe, die rückgängig gemacht wird.</translation>
        </message>
        <message>
            <source>Reserve</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH KernelSharpen Reserve</source>
            <translation>Nicht verwendet.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Stärke</source>
            <translation>Wie viel der Korrektur angewendet wird.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH KernelSharpen Feinheit</source>
            <translation>Verengt die rückgängig gemachte Unschärfe für feinere Details.</translation>
        </message>
        <message>
            <source>grob</source>
            <translation type="unfinished">grob</translation>
        </message>
        <message>
            <source>fein</source>
            <translation type="unfinished">fein</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Qualität</source>
            <translation>Mehr Durchläufe ergeben eine genauere Korrektur und dauern länger.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Artefakte</source>
            <translation>Begrenzt Überschwinger über den örtlichen Helligkeitsbereich hinaus.</translation>
        </message>
        <message>
            <source>Rauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip EH KernelSharpen Rauschen</source>
            <translation>Wie viel Rauschen die Korrektur unberührt lässt.</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation type="unfinished">wenig</translation>
        </message>
        <message>
            <source>viel</source>
            <translation type="unfinished">viel</translation>
        </message>
        <message>
            <source>Farbkontrast</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelColorContrast</source>
            <translation>Hebt den Kontrast zwischen benachbarten Farben an.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Radius</source>
            <translation>Größe der Strukturen, deren Farbkontrast angehoben wird.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Stärke</source>
            <translation>Wie stark der Farbkontrast angehoben wird.</translation>
        </message>
        <message>
            <source>HD-Rauschreduktion Luminanz</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>tooltip MP_calcPixelDeNoiseLumHD</source>
            <translation>Entfernt Helligkeitsrauschen und erhält Kanten und feine Texturen.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Stärke</source>
            <translation>Wie viel Rauschen entfernt wird.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Qualität</source>
            <translation>Höhere Qualität betrachtet mehr Nachbarn und dauert länger.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Maskierung</source>
            <translation>Stärke der Schärfung nach Helligkeit, links Schatten, rechts Lichter.</translation>
        </message>
    </context>
    <context>
        <name>PPPreset</name>
        <message>
            <source>Natürlich klar</source>
            <translation>Natürlich klar</translation>
        </message>
        <message>
            <source>Natürlich sanft</source>
            <translation>Natürlich sanft</translation>
        </message>
        <message>
            <source>Surreal Tiefe</source>
            <translation>Surreal Tiefe</translation>
        </message>
        <message>
            <source>Surreal Glanz</source>
            <translation>Surreal Glanz</translation>
        </message>
        <message>
            <source>Landschaft Weite</source>
            <translation>Landschaft Weite</translation>
        </message>
        <message>
            <source>Landschaft Detail</source>
            <translation>Landschaft Detail</translation>
        </message>
        <message>
            <source>Architektur Linien</source>
            <translation>Architektur Linien</translation>
        </message>
        <message>
            <source>Architektur Struktur</source>
            <translation>Architektur Struktur</translation>
        </message>
        <message>
            <source>Portrait weich</source>
            <translation>Portrait weich</translation>
        </message>
        <message>
            <source>Portrait klar</source>
            <translation>Portrait klar</translation>
        </message>
        <message>
            <source>Künstlerisch Kontrast</source>
            <translation>Künstlerisch Kontrast</translation>
        </message>
        <message>
            <source>Künstlerisch Schärfe</source>
            <translation>Künstlerisch Schärfe</translation>
        </message>
        <message>
            <source>Buttercream</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Holga</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Orton</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lomo</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dragan</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lith Print</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Infrarot</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>High Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Low Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Crossentwicklung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Indian Summer</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>PPPresetCategory</name>
        <message>
            <source>user</source>
            <translation>Benutzer</translation>
        </message>
        <message>
            <source>natural</source>
            <translation>Natürlich</translation>
        </message>
        <message>
            <source>surreal</source>
            <translation>Surreal</translation>
        </message>
        <message>
            <source>landscape</source>
            <translation>Landschaft</translation>
        </message>
        <message>
            <source>architecture</source>
            <translation>Architektur</translation>
        </message>
        <message>
            <source>portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>artistic</source>
            <translation>Künstlerisch</translation>
        </message>
        <message>
            <source>style</source>
            <translation>Stile</translation>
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
            <translation>https://www.keenframe.example/de/</translation>
        </message>
        <message>
            <source>UpdatePage URL</source>
            <translation>https://www.keenframe.example/de/updates/</translation>
        </message>
    </context>
    <context>
        <name>ProgressWindowTitle</name>
        <message>
            <source>Bild einladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation type="unfinished">Tiefenkarte speichern</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo-Daten bereinigen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verlauf aktualisieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekt laden</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bild speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation type="unfinished">Stapelverarbeitung</translation>
        </message>
        <message>
            <source>Neuberechnung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Video</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildsequenz Stapeln</source>
            <translation>Bildsequenz Stapeln</translation>
        </message>
        <message>
            <source>Web-Animation</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nachbearbeitung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bildeinstellungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Entrauschen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Schärfen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nachbearbeitung: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Initialisiere System</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Statistic</name>
        <message>
            <source>Statistik</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Programmstarts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Einzelbilder eingeladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ergebnisbilder gespeichert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bestehende Projekte eingeladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Neue Projekte angelegt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Größte geladene Bilddatei (in Megapixel)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>An externe Programme übertragene Bilddateien</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vom Plugin importierte Bilddateien</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Gesicherte Wiederherstellungspunkte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Geladene Wiederherstellungspunkte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Einzelbilder per Drag &amp; Drop geladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Projekte per Drag &amp; Drop geladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ordner per Drag &amp; Drop geladen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Post-Processing &amp; Voreinstellungen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Aufwendigste Berechnung (in Sekunden)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voreinstellungen erzeugt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voreinstellungen gelöscht</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voreinstellungen umbenannt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Modulnutzung</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bilddaten-Browser geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>EXIF-Informationen geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Verlaufs-Browser geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Grenzpixelanzeige angesehen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Einstellungen geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Benchmark geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hilfe geöffnet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Homepage aufgerufen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Updatepage aufgerufen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Info-Fenster angezeigt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fenster zurückgesetzt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Zusatzfunktionen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Eingangsbilddaten zugeschnitten</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe horizontal gespiegelt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe vertikal gespiegelt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe nach links rotiert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Belichtungsreihe nach rechts rotiert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Megapixel/Sekunde</source>
            <translation type="unfinished">Megapixel/Sekunde</translation>
        </message>
    </context>
    <context>
        <name>WindowsRegistryHelper</name>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fehler beim Eintragen des Dateityps</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>_QListWidget</name>
        <message>
            <source>aktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>deaktivieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>m_pFilterAllActivateAct</source>
            <translation>alle einschalten</translation>
        </message>
        <message>
            <source>m_pFilterAllToggleAct</source>
            <translation>alle bis hier einschalten</translation>
        </message>
        <message>
            <source>m_pFilterAllSingleAct</source>
            <translation>nur diesen einschalten</translation>
        </message>
        <message>
            <source>m_pFilterAllDeactivateAct</source>
            <translation>alle ausschalten</translation>
        </message>
        <message>
            <source>kopieren</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>zurücksetzen</source>
            <translation type="unfinished">zurücksetzen</translation>
        </message>
        <message>
            <source>zum Listenanfang</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>zum Listenende</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>entfernen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>alle entfernen</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>_QListWidgetWithContextMenu</name>
        <message>
            <source>zurücksetzen</source>
            <translation>zurücksetzen</translation>
        </message>
    </context>
    <context>
        <name>_QPreviewLabel</name>
        <message>
            <source>Minuten</source>
            <translation type="unfinished">Minuten</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation type="unfinished">Sekunden</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation type="unfinished">Minute</translation>
        </message>
        <message>
            <source>Bitte einen Moment Geduld</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ESC zum abbrechen</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vorschaubilder werden erzeugt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Galerie wird erstellt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>verbleibende Berechnungszeit</source>
            <translation type="unfinished" />
        </message>
    </context>
</TS>
