<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="de_DE">
    <context>
        <name>Benchmark</name>
        <message>
            <source>%1 logische Kerne</source>
            <translation>%1 núcleos lógicos</translation>
        </message>
        <message>
            <source>dd.MM.yyyy</source>
            <comment>date format</comment>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>Brillanz</source>
            <translation>Brillantez</translation>
        </message>
        <message>
            <source>Dunst reduzieren</source>
            <translation>Reducción de bruma</translation>
        </message>
        <message>
            <source>Optimieren &amp; Schärfe</source>
            <translation>Optimizar y enfocar</translation>
        </message>
        <message>
            <source>Porträtschärfe</source>
            <translation>Nitidez de retrato</translation>
        </message>
        <message>
            <source>Verwacklung/Unschärfe</source>
            <translation>Trepidación / desenfoque</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Ihr Ergebnis</source>
            <translation>Su resultado</translation>
        </message>
        <message>
            <source>Marks</source>
            <translation>Marcas</translation>
        </message>
    </context>
    <context>
        <name>CCompareDockWidget</name>
        <message>
            <source>Compare Window</source>
            <translation>Ventana de comparación</translation>
        </message>
        <message>
            <source>tooltip Compare Window Vertikal</source>
            <translation>División vertical: el original a la izquierda, el resultado a la derecha</translation>
        </message>
        <message>
            <source>tooltip Compare Window Horizontal</source>
            <translation>División horizontal: el original arriba, el resultado abajo</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal1</source>
            <translation>División diagonal de arriba a la derecha a abajo a la izquierda</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal2</source>
            <translation>División diagonal de arriba a la izquierda a abajo a la derecha</translation>
        </message>
        <message>
            <source>tooltip Compare Window Buffer Flip</source>
            <translation>Intercambiar los dos lados de la división</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Toggle</source>
            <translation>Marcar los píxeles cuya luminosidad está entre los dos umbrales</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Mode</source>
            <translation>Elegir cómo se muestran los píxeles marcados</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Thresholds</source>
            <translation>Arrastre los dos umbrales del rango marcado; doble clic en un umbral para restablecerlo</translation>
        </message>
    </context>
    <context>
        <name>CCropWindow</name>
        <message>
            <source>Crop Window Title</source>
            <translation>Recorte y pie de foto</translation>
        </message>
        <message>
            <source>Crop Window Exposure Series Title</source>
            <translation>Recortar la serie de exposiciones</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset Aspect Ratio</source>
            <translation>Devolver el marco al mayor marco de la proporción elegida.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio</source>
            <translation>Proporción del marco de recorte: libre, la de la imagen, sus valores o un formato de foto, película, papel o pantalla.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value A</source>
            <translation>Ancho de su proporción personalizada (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value B</source>
            <translation>Alto de su proporción personalizada (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines None</source>
            <translation>Sin guías de composición.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
            <translation>Proporción áurea: guías al 38,2 % y al 61,8 % del marco.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines Drittel</source>
            <translation>Regla de los tercios: guías a un tercio y dos tercios del marco.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral</source>
            <translation>Espiral áurea con sus rectángulos áureos.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Center Marking</source>
            <translation>Marcar el centro del marco.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
            <translation>Reflejar la espiral áurea de izquierda a derecha.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
            <translation>Reflejar la espiral áurea de arriba abajo.</translation>
        </message>
        <message>
            <source>Texteingabe</source>
            <translation>Pie de foto</translation>
        </message>
        <message>
            <source>tooltip Crop Window SubTitle</source>
            <translation>Texto impreso en la imagen guardada.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Background</source>
            <translation>Oscurecer un recuadro detrás del pie de foto.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Small</source>
            <translation>Pie de foto pequeño.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Normal</source>
            <translation>Pie de foto mediano.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Large</source>
            <translation>Pie de foto grande.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Bottom</source>
            <translation>Pie de foto en el borde inferior.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Top</source>
            <translation>Pie de foto en el borde superior.</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Restablecer</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset</source>
            <translation>Restablecer todos los ajustes de esta ventana.</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Guardar</translation>
        </message>
        <message>
            <source>tooltip Crop Window Speichern</source>
            <translation>Guardar la imagen con este recorte y pie de foto.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Übernehmen</source>
            <translation>Recortar las imágenes de la serie a este marco.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>tooltip Crop Window Abbrechen</source>
            <translation>Cerrar la ventana sin guardar.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Abbrechen</source>
            <translation>Cerrar la ventana sin recortar.</translation>
        </message>
        <message>
            <source>(hoch)</source>
            <translation>(vertical)</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free</source>
            <translation>Libre</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB_Fixed</source>
            <translation>Proporción de la imagen</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB</source>
            <translation>Proporción propia</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Foto</source>
            <translation>Foto</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
            <translation>Formato medio 6 x 4,5</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
            <translation>Formato medio 6 x 6</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
            <translation>Formato medio 6 x 7</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Gross</source>
            <translation>Formato medio 6 x 9</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Pocket_Film</source>
            <translation>Película Pocket</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Instamatic_Filme</source>
            <translation>Película Instamatic</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
            <translation>Medio formato 35 mm</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Minox_Filme</source>
            <translation>Película Minox</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Portraet</source>
            <translation>Relación</translation>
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
            <translation>Proporción áurea</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte</source>
            <translation>Postal</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_Gross</source>
            <translation>Postal grande</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US</source>
            <translation>Postal EE. UU.</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
            <translation>Postal grande EE. UU.</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Monitor</source>
            <translation>Pantalla</translation>
        </message>
    </context>
    <context>
        <name>CExposureSeries</name>
        <message>
            <source>Drei (-2, 0 EV, +2)</source>
            <translation>Tres (-2, 0 EV, +2)</translation>
        </message>
        <message>
            <source>Fünf (-2 .. 0 EV .. +2)</source>
            <translation>Cinco (-2 .. 0 EV .. +2)</translation>
        </message>
        <message>
            <source>Neun (-4 .. 0 EV .. +4)</source>
            <translation>Nueve (-4 .. 0 EV .. +4)</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Crear serie de exposiciones</translation>
        </message>
        <message>
            <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
            <translation>¿Cuántas exposiciones debe contener la serie?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>wurde erfolgreich ausgerichtet</source>
            <translation>se alineó correctamente</translation>
        </message>
        <message>
            <source>erreichte keine Verbesserung</source>
            <translation>no obtuvo ninguna mejora</translation>
        </message>
        <message>
            <source>benötigt keine Ausrichtung</source>
            <translation>no necesita alineación</translation>
        </message>
        <message>
            <source>enthält zu wenig Information</source>
            <translation>contiene muy poca información</translation>
        </message>
        <message>
            <source>enthält einen Leerzeiger</source>
            <translation>contiene un puntero nulo</translation>
        </message>
        <message>
            <source>nicht genug freier Speicher verfügbar</source>
            <translation>no hay suficiente memoria libre</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>No hay memoria suficiente disponible.</translation>
        </message>
        <message>
            <source>Glätte Geisterbildbereiche</source>
            <translation>Suavizando las zonas de fantasmas</translation>
        </message>
        <message>
            <source>Erzeuge Luminanz-Karte</source>
            <translation>Creando el mapa de luminancia</translation>
        </message>
        <message>
            <source>Nur ein Bild kann geladen werden.</source>
            <translation>Solo se puede cargar una imagen.</translation>
        </message>
        <message>
            <source>Bild ist kleiner als 500 × 500 Pixel.</source>
            <translation>La imagen es menor de 500 × 500 píxeles.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Antifantasmas</translation>
        </message>
        <message>
            <source>Ermittle Geisterbilder</source>
            <translation>Detectando fantasmas</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparación de la imagen</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Revelado RAW</translation>
        </message>
        <message>
            <source>Speichere Projektdatei.</source>
            <translation>Guardando el archivo de proyecto.</translation>
        </message>
        <message>
            <source>Projektdatei konnte nicht gespeichert werden.</source>
            <translation>No se pudo guardar el archivo de proyecto.</translation>
        </message>
        <message>
            <source>Projekt gespeichert</source>
            <translation>Proyecto guardado</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Anzahl der Belichtungen.</source>
            <translation>El archivo de proyecto no es válido: número de exposiciones.</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Bildgröße.</source>
            <translation>El archivo de proyecto no es válido: tamaño de la imagen.</translation>
        </message>
        <message>
            <source>Projektdaten sind unvollständig: </source>
            <translation>Los datos del proyecto están incompletos: </translation>
        </message>
        <message>
            <source>Projektdaten passen nicht zum gespeicherten Bild: </source>
            <translation>Los datos del proyecto no coinciden con la imagen guardada: </translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: </source>
            <translation>El archivo de proyecto no es válido: </translation>
        </message>
        <message>
            <source>Ladevorgang</source>
            <translation>Cargando</translation>
        </message>
        <message>
            <source>Bilder laden</source>
            <translation>Cargando las imágenes</translation>
        </message>
        <message>
            <source>Bildsequenz stapeln</source>
            <translation>Apilar secuencia de imágenes</translation>
        </message>
        <message>
            <source>Welche Art von Bildern wollen Sie stapeln?</source>
            <translation>¿Qué tipo de imágenes desea apilar?</translation>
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
            <translation>Redondez</translation>
        </message>
        <message>
            <source>Raute</source>
            <translation>Rombo</translation>
        </message>
        <message>
            <source>Rechteck</source>
            <translation>Rectángulo</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidez</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Suave</translation>
        </message>
        <message>
            <source>Scharf</source>
            <translation>Nítido</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>Gering</source>
            <translation>Baja</translation>
        </message>
        <message>
            <source>Hoch</source>
            <translation>Alta</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Restablecer</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Acabado</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Eliminar todas las formas</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
            <translation>¿Realmente desea eliminar todas las formas?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Exponent</source>
            <translation>Forma de la máscara seleccionada, del rombo al rectángulo pasando por la elipse.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Sharpness</source>
            <translation>Borde de la máscara seleccionada: suave se difumina poco a poco, nítido da una meseta plana y un borde abrupto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Intensity</source>
            <translation>Cuánto añade o quita el efecto la máscara seleccionada.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Reset</source>
            <translation>Eliminar todas las máscaras de este efecto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Beenden</source>
            <translation>Cerrar la ventana; todos los cambios ya están aplicados.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Positive</source>
            <translation>Añadir una máscara donde se aplica el efecto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Negative</source>
            <translation>Añadir una máscara donde se quita el efecto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert Selected</source>
            <translation>Cambiar la máscara seleccionada de añadir a quitar o al revés.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Duplicate Selected</source>
            <translation>Copiar la máscara seleccionada al centro de la imagen.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Delete Selected</source>
            <translation>Eliminar la máscara seleccionada.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert All</source>
            <translation>Invertir todas las máscaras.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries None</source>
            <translation>Mostrar la imagen sin la máscara.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries Single</source>
            <translation>Mostrar la máscara de la forma seleccionada o señalada.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries All</source>
            <translation>Mostrar la máscara de todas las formas.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Next Geometry</source>
            <translation>Seleccionar la máscara siguiente.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Previous Geometry</source>
            <translation>Seleccionar la máscara anterior.</translation>
        </message>
        <message>
            <source>Geometry Painter</source>
            <translation>Formas de máscara</translation>
        </message>
    </context>
    <context>
        <name>CRawModule</name>
        <message>
            <source>Raw Adjust Window</source>
            <translation>Ajuste RAW</translation>
        </message>
        <message>
            <source>Unbearbeitet</source>
            <translation>Sin editar</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Defaults</source>
            <translation>Restablecer cada valor a su predeterminado</translation>
        </message>
        <message>
            <source>Anwenden</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Anwenden</source>
            <translation>Revelar cada exposición de la serie con estos valores</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Schließen</source>
            <translation>Cerrar la ventana sin revelar</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Restablecer ajustes</translation>
        </message>
        <message>
            <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
            <translation>¿Restablecer todos los ajustes a sus valores predeterminados?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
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
            <translation>Ajustar automáticamente</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window DistortionAutofit</source>
            <translation>Ajustar automáticamente la imagen corregida al marco</translation>
        </message>
        <message>
            <source>360-Grad Panorama-Modus</source>
            <translation>Modo panorama de 360 grados</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window PanoramaMode</source>
            <translation>Tratar la imagen como un panorama de 360 grados cuyos bordes izquierdo y derecho se unen</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleControls</name>
        <message>
            <source>tooltip Raw Adjust Window Grid</source>
            <translation>Mostrar una cuadrícula sobre la vista previa para juzgar las líneas</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation>Tamaño</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Size</source>
            <translation>Separación de las líneas de la cuadrícula</translation>
        </message>
        <message>
            <source>Sichtbarkeit</source>
            <translation>Visibilidad</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Visibility</source>
            <translation>Opacidad de las líneas de la cuadrícula</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
            <translation>Tomar un gris neutro en la vista previa para fijar el balance de blancos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
            <translation>Restablecer el color del balance de blancos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Group Defaults</source>
            <translation>Restablecer los valores de este grupo a sus predeterminados</translation>
        </message>
        <message>
            <source>Bereich zurücksetzen</source>
            <translation>Restablecer grupo</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
            <translation>¿Restablecer los ajustes de este grupo a sus valores predeterminados?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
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
            <translation>Imagen maestra</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleOptions</name>
        <message>
            <source>tooltip Raw Adjust Window Preview Mode</source>
            <translation>Modo de vista previa: revelar la imagen reducida (rápido); desactivado: la imagen completa</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Smooth Transform</source>
            <translation>Visualización suave de la imagen escalada</translation>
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
            <translation>Zoom desde la imagen ajustada hasta diez píxeles de pantalla por píxel de imagen</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleProfileControls</name>
        <message>
            <source>Unbekannte Kamera</source>
            <translation>Cámara desconocida</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Profile</source>
            <translation>Restablecer los valores guardados en el perfil</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window List Of Profiles</source>
            <translation>Perfiles de cámara: valores guardados por cámara</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Save Profile</source>
            <translation>Guardar los valores actuales en el perfil</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Set Auto Profile</source>
            <translation>Elegir el perfil de la cámara que tomó esta imagen</translation>
        </message>
        <message>
            <source>Profile (%1):</source>
            <translation>Perfiles (%1):</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Restablecer ajustes</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
            <translation>¿Restablecer los ajustes a los valores guardados?</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Guardar ajustes</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen gespeichert werden?</source>
            <translation>¿Guardar los ajustes?</translation>
        </message>
        <message>
            <source>Profil speichern</source>
            <translation>Guardar perfil</translation>
        </message>
        <message>
            <source>Soll das Profil gespeichert werden?</source>
            <translation>¿Guardar el perfil?</translation>
        </message>
        <message>
            <source>Das Profil konnte nicht gespeichert werden:
%1</source>
            <translation>No se pudo guardar el perfil:
%1</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSelector</name>
        <message>
            <source>tooltip Raw Adjust Window Category Selector All</source>
            <translation>Mostrar todos los grupos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Category Selector %1</source>
            <translation>Mostrar solo el grupo %1</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSliderDescContainer</name>
        <message>
            <source>Temperatur</source>
            <translation>Temperatura</translation>
        </message>
        <message>
            <source>kalt</source>
            <translation>frío</translation>
        </message>
        <message>
            <source>warm</source>
            <translation>cálido</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
            <translation>Temperatura de color de la luz en kelvin</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Calidad</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch </source>
            <translation>alta </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
            <translation>Calidad de la reducción de ruido; más alta tarda más</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Reducir ruido</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
            <translation>Intensidad de la reducción de ruido</translation>
        </message>
        <message>
            <source>Farbwolken</source>
            <translation>Nubes de color</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
            <translation>Elimina las nubes de ruido de color</translation>
        </message>
        <message>
            <source>Banding</source>
            <translation>Bandas</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
            <translation>Elimina las franjas de la lectura del sensor</translation>
        </message>
        <message>
            <source>Glätten</source>
            <translation>Suave</translation>
        </message>
        <message>
            <source>rau</source>
            <translation>áspero</translation>
        </message>
        <message>
            <source>glatt</source>
            <translation>liso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
            <translation>Suaviza las zonas uniformes</translation>
        </message>
        <message>
            <source>Hotpixel</source>
            <translation>Píxeles calientes</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>suave</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
            <translation>Elimina píxeles defectuosos claros aislados</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Enfocar</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
            <translation>Enfoca los bordes finos</translation>
        </message>
        <message>
            <source>Cyan/Rot</source>
            <translation>Cian/Rojo</translation>
        </message>
        <message>
            <source>Cyan</source>
            <translation>Cian</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rojo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
            <translation>Desplaza todos los colores entre cian y rojo</translation>
        </message>
        <message>
            <source>Magenta/Grün</source>
            <translation>Magenta/Verde</translation>
        </message>
        <message>
            <source>Magenta</source>
            <translation>Magenta</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
            <translation>Desplaza todos los colores entre magenta y verde</translation>
        </message>
        <message>
            <source>Gelb/Blau</source>
            <translation>Amarillo/Azul</translation>
        </message>
        <message>
            <source>Gelb</source>
            <translation>Amarillo</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Azul</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
            <translation>Desplaza todos los colores entre amarillo y azul</translation>
        </message>
        <message>
            <source>Weiß</source>
            <translation>Blanco</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>oscuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>claro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
            <translation>Luminosidad de las luces</translation>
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
            <translation>Desplaza las luces entre cian y rojo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
            <translation>Desplaza las luces entre magenta y verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
            <translation>Desplaza las luces entre amarillo y azul</translation>
        </message>
        <message>
            <source>Schwarz</source>
            <translation>Negro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
            <translation>Luminosidad de las sombras</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
            <translation>Desplaza las sombras entre cian y rojo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
            <translation>Desplaza las sombras entre magenta y verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
            <translation>Desplaza las sombras entre amarillo y azul</translation>
        </message>
        <message>
            <source>Brillianz</source>
            <translation>Brillantez</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>brilliant</source>
            <translation>brillante</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
            <translation>Da brillo a las imágenes apagadas</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosidad</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
            <translation>Luminosidad global</translation>
        </message>
        <message>
            <source>Dynamische Helligkeit</source>
            <translation>Luminosidad dinámica</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
            <translation>Aclara u oscurece los medios tonos y conserva negro y blanco</translation>
        </message>
        <message>
            <source>Kontrast</source>
            <translation>Contraste</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
            <translation>Contraste global</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>Sombras</translation>
        </message>
        <message>
            <source>dunkler</source>
            <translation>más oscuro</translation>
        </message>
        <message>
            <source>heller</source>
            <translation>más claro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schatten</source>
            <translation>Luminosidad de las zonas oscuras</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>Luces</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Lichter</source>
            <translation>Luminosidad de las zonas claras</translation>
        </message>
        <message>
            <source>Schwarzpunkt</source>
            <translation>Punto negro</translation>
        </message>
        <message>
            <source>schwarz</source>
            <translation>negro</translation>
        </message>
        <message>
            <source>grau</source>
            <translation>gris</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
            <translation>Tono que pasa a negro puro</translation>
        </message>
        <message>
            <source>Weißpunkt</source>
            <translation>Punto blanco</translation>
        </message>
        <message>
            <source>weiß</source>
            <translation>blanco</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
            <translation>Tono que pasa a blanco puro</translation>
        </message>
        <message>
            <source>Klarheit</source>
            <translation>Claridad</translation>
        </message>
        <message>
            <source>klar</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit</source>
            <translation>Contraste local de las estructuras mayores</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
            <translation>Claridad en las sombras</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>Medios tonos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
            <translation>Claridad en los medios tonos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
            <translation>Claridad en las luces</translation>
        </message>
        <message>
            <source>Mikrodetails</source>
            <translation>Microdetalles</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
            <translation>Contraste de los detalles más finos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
            <translation>Microdetalles en las sombras</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
            <translation>Microdetalles en los medios tonos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
            <translation>Microdetalles en las luces</translation>
        </message>
        <message>
            <source>Beugung Grün</source>
            <translation>Desplazar verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
            <translation>Desplaza el canal verde respecto a los demás para corregir franjas de color</translation>
        </message>
        <message>
            <source>Beugung Blau</source>
            <translation>Desplazar azul</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
            <translation>Desplaza el canal azul respecto a los demás para corregir franjas de color</translation>
        </message>
        <message>
            <source>Beugung Rot</source>
            <translation>Desplazar rojo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
            <translation>Desplaza el canal rojo respecto a los demás para corregir franjas de color</translation>
        </message>
        <message>
            <source>Aberrationsk.</source>
            <translation>Corr. aberración</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
            <translation>Elimina las franjas de color a lo largo de los bordes</translation>
        </message>
        <message>
            <source>Farbdynamik</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
            <translation>Refuerza más los colores débiles que los fuertes</translation>
        </message>
        <message>
            <source>Leuchtkraft</source>
            <translation>Saturación</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
            <translation>Saturación de todos los colores</translation>
        </message>
        <message>
            <source>farblos</source>
            <translation>incoloro</translation>
        </message>
        <message>
            <source>farbig</source>
            <translation>colorido</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Schatten</source>
            <translation>Saturación en las sombras</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Lichter</source>
            <translation>Saturación en las luces</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Rot</source>
            <translation>Intensidad de los rojos</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Naranja</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Orange</source>
            <translation>Intensidad de los naranjas</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Gelb</source>
            <translation>Intensidad de los amarillos</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Grün</source>
            <translation>Intensidad de los verdes</translation>
        </message>
        <message>
            <source>Himmelblau</source>
            <translation>Azul cielo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Himmelblau</source>
            <translation>Intensidad de los azules cielo</translation>
        </message>
        <message>
            <source>Königsblau</source>
            <translation>Azul real</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Königsblau</source>
            <translation>Intensidad de los azules reales</translation>
        </message>
        <message>
            <source>Violett</source>
            <translation>Violeta</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Violett</source>
            <translation>Intensidad de los violetas</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Magenta</source>
            <translation>Intensidad de los magentas</translation>
        </message>
        <message>
            <source>Randlicht</source>
            <translation>Viñeteado</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
            <translation>Oscurece o aclara las esquinas</translation>
        </message>
        <message>
            <source>Linsenkorrektur</source>
            <translation>Corrección de objetivo</translation>
        </message>
        <message>
            <source>Tonne</source>
            <translation>barril</translation>
        </message>
        <message>
            <source>Kissen</source>
            <translation>cojín</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
            <translation>Corrige la distorsión de barril o de cojín del objetivo</translation>
        </message>
        <message>
            <source>Drehung</source>
            <translation>Rotación</translation>
        </message>
        <message>
            <source>links</source>
            <translation>izquierda</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>derecha</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
            <translation>Gira la imagen</translation>
        </message>
        <message>
            <source>Vertikal</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>vorn</source>
            <translation>delante</translation>
        </message>
        <message>
            <source>hinten</source>
            <translation>detrás</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
            <translation>Inclina la imagen hacia delante o hacia atrás</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
            <translation>Gira la imagen hacia la izquierda o la derecha</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
            <translation>Amplía o reduce la imagen</translation>
        </message>
        <message>
            <source>Trapez L-R</source>
            <translation>Trapecio I-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
            <translation>Corrección trapezoidal entre izquierda y derecha</translation>
        </message>
        <message>
            <source>Trapez O-U</source>
            <translation>Trapecio S-I</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>arriba</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>abajo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
            <translation>Corrección trapezoidal entre arriba y abajo</translation>
        </message>
        <message>
            <source>Strecken L-R</source>
            <translation>Estirar I-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
            <translation>Estira la imagen hacia la izquierda o la derecha</translation>
        </message>
        <message>
            <source>Strecken O-U</source>
            <translation>Estirar S-I</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
            <translation>Estira la imagen hacia arriba o hacia abajo</translation>
        </message>
        <message>
            <source>Aspekt</source>
            <translation>Aspecto</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>estrecho</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>ancho</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
            <translation>Cambia la relación de aspecto</translation>
        </message>
        <message>
            <source>Verschiebung L-R</source>
            <translation>Desplazar I-D</translation>
        </message>
        <message>
            <source>rechts </source>
            <translation>derecha </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
            <translation>Desplaza la imagen hacia la izquierda o la derecha</translation>
        </message>
        <message>
            <source>Verschiebung O-U</source>
            <translation>Desplazar S-I</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
            <translation>Desplaza la imagen hacia arriba o hacia abajo</translation>
        </message>
        <message>
            <source>Dunst &amp; Nebel</source>
            <translation>Bruma y niebla</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX DunstNebel</source>
            <translation>Elimina la bruma y la niebla</translation>
        </message>
        <message>
            <source>Spitzlichter retten</source>
            <translation>Rescatar luces</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
            <translation>Recupera las luces quemadas</translation>
        </message>
        <message>
            <source>Sepia</source>
            <translation>Sepia</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Sepia</source>
            <translation>Vira la imagen a sepia</translation>
        </message>
        <message>
            <source>Filmkorn</source>
            <translation>Grano de película</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Filmkorn</source>
            <translation>Añade grano de película</translation>
        </message>
        <message>
            <source>Verlauf oben</source>
            <translation>Degradado arriba</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
            <translation>Filtro degradado desde arriba</translation>
        </message>
        <message>
            <source>Verlauf unten</source>
            <translation>Degradado abajo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
            <translation>Filtro degradado desde abajo</translation>
        </message>
        <message>
            <source>Verlauf links</source>
            <translation>Degradado izquierda</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Links</source>
            <translation>Filtro degradado desde la izquierda</translation>
        </message>
        <message>
            <source>Verlauf rechts</source>
            <translation>Degradado derecha</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
            <translation>Filtro degradado desde la derecha</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSpinBoxDescContainer</name>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
            <translation>Nivel de los canales rojo, verde y azul</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleValueContainer</name>
        <message>
            <source>Weißabgleich</source>
            <translation>Balance de blancos</translation>
        </message>
        <message>
            <source>Entrauschen / Schärfen</source>
            <translation>Reducir ruido / Enfocar</translation>
        </message>
        <message>
            <source>Farbbalance</source>
            <translation>Equilibrio de color</translation>
        </message>
        <message>
            <source>Belichtung</source>
            <translation>Exposición</translation>
        </message>
        <message>
            <source>Detail</source>
            <translation>Detalle</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Palette</source>
            <translation>Paleta</translation>
        </message>
        <message>
            <source>Verzeichnung</source>
            <translation>Distorsión</translation>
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
            <translation>Comparación</translation>
        </message>
    </context>
    <context>
        <name>CSePa_CentralControls</name>
        <message>
            <source>Textur auswählen (Esc schließt)</source>
            <translation>Elegir una textura (Esc cierra)</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MainControls</name>
        <message>
            <source>Übersicht</source>
            <translation>Vista general</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation>1:1</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Tamaño real</translation>
        </message>
        <message>
            <source>Vorher</source>
            <translation>Antes</translation>
        </message>
        <message>
            <source>Das unbearbeitete Bild zeigen</source>
            <translation>Mostrar la imagen sin pintar</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>ganzes Bild</source>
            <translation>imagen completa</translation>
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
            <translation>Máscaras</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Komposit</source>
            <translation>Composición</translation>
        </message>
        <message>
            <source>Textur</source>
            <translation>Textura</translation>
        </message>
        <message>
            <source>Aktiv</source>
            <translation>Activa</translation>
        </message>
        <message>
            <source>Maske ein- oder ausschalten</source>
            <translation>Activar o desactivar la máscara</translation>
        </message>
        <message>
            <source>Entfernen</source>
            <translation>Quitar</translation>
        </message>
        <message>
            <source>Maske mit allen Einstellungen löschen</source>
            <translation>Eliminar la máscara con todos sus ajustes</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>Rückgängig</source>
            <translation>Deshacer</translation>
        </message>
        <message>
            <source>Verkleinern</source>
            <translation>Reducir</translation>
        </message>
        <message>
            <source>Stark verkleinern</source>
            <translation>Reducir más</translation>
        </message>
        <message>
            <source>Vergrößern</source>
            <translation>Ampliar</translation>
        </message>
        <message>
            <source>Stark vergrößern</source>
            <translation>Ampliar más</translation>
        </message>
        <message>
            <source>Weichzeichnen</source>
            <translation>Suavizar</translation>
        </message>
        <message>
            <source>Stark weichzeichnen</source>
            <translation>Suavizar más</translation>
        </message>
        <message>
            <source>Umkehren</source>
            <translation>Invertir</translation>
        </message>
        <message>
            <source>Leeren</source>
            <translation>Vaciar</translation>
        </message>
        <message>
            <source>Kopieren</source>
            <translation>Copiar</translation>
        </message>
        <message>
            <source>Einfügen</source>
            <translation>Pegar</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Guardar</translation>
        </message>
        <message>
            <source>Laden</source>
            <translation>Cargar</translation>
        </message>
        <message>
            <source>Kompositbild</source>
            <translation>Imagen de composición</translation>
        </message>
        <message>
            <source>Bild für die Maske einladen</source>
            <translation>Cargar una imagen para la máscara</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Horizontal verschieben</source>
            <translation>Mover horizontalmente</translation>
        </message>
        <message>
            <source>links</source>
            <translation>izquierda</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>derecha</translation>
        </message>
        <message>
            <source>Vertikal verschieben</source>
            <translation>Mover verticalmente</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>arriba</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>abajo</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosidad</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>oscuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>claro</translation>
        </message>
        <message>
            <source>Seitenverhältnis</source>
            <translation>Proporción</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>estrecho</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>ancho</translation>
        </message>
        <message>
            <source>Kacheln</source>
            <translation>Mosaico</translation>
        </message>
        <message>
            <source>Auto-Seitenverhältnis</source>
            <translation>Proporción auto</translation>
        </message>
        <message>
            <source>Horizontal spiegeln</source>
            <translation>Reflejar</translation>
        </message>
        <message>
            <source>Vertikal spiegeln</source>
            <translation>Voltear</translation>
        </message>
        <message>
            <source>Standardwerte</source>
            <translation>Predeterminados</translation>
        </message>
        <message>
            <source>Textur auswählen</source>
            <translation>Elegir textura</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Escala</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fino</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grueso</translation>
        </message>
        <message>
            <source>Glanz</source>
            <translation>Brillo</translation>
        </message>
        <message>
            <source>matt</source>
            <translation>mate</translation>
        </message>
        <message>
            <source>glänzend</source>
            <translation>brillante</translation>
        </message>
        <message>
            <source>Bildstruktur</source>
            <translation>Estructura de la imagen</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>poco</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>mucho</translation>
        </message>
        <message>
            <source>Verzerrung horizontal</source>
            <translation>Distorsión horizontal</translation>
        </message>
        <message>
            <source>Verzerrung vertikal</source>
            <translation>Distorsión vertical</translation>
        </message>
        <message>
            <source>Farbquelle</source>
            <translation>Origen del color</translation>
        </message>
        <message>
            <source>Bild</source>
            <translation>Imagen</translation>
        </message>
        <message>
            <source>Maske löschen</source>
            <translation>Eliminar máscara</translation>
        </message>
        <message>
            <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
            <translation>¿Eliminar la máscara con todos sus ajustes?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>mask_composite_1</source>
            <translation>Composición 1</translation>
        </message>
        <message>
            <source>mask_composite_2</source>
            <translation>Composición 2</translation>
        </message>
        <message>
            <source>mask_composite_3</source>
            <translation>Composición 3</translation>
        </message>
        <message>
            <source>mask_composite_4</source>
            <translation>Composición 4</translation>
        </message>
        <message>
            <source>mask_texture_1</source>
            <translation>Textura 1</translation>
        </message>
        <message>
            <source>mask_texture_2</source>
            <translation>Textura 2</translation>
        </message>
        <message>
            <source>mask_texture_3</source>
            <translation>Textura 3</translation>
        </message>
        <message>
            <source>mask_texture_4</source>
            <translation>Textura 4</translation>
        </message>
        <message>
            <source>mask_texture_5</source>
            <translation>Textura 5</translation>
        </message>
        <message>
            <source>mask_texture_6</source>
            <translation>Textura 6</translation>
        </message>
        <message>
            <source>mask_texture_7</source>
            <translation>Textura 7</translation>
        </message>
        <message>
            <source>mask_texture_8</source>
            <translation>Textura 8</translation>
        </message>
        <message>
            <source>mask_texture_9</source>
            <translation>Textura 9</translation>
        </message>
        <message>
            <source>mask_texture_10</source>
            <translation>Textura 10</translation>
        </message>
        <message>
            <source>mask_texture_11</source>
            <translation>Textura 11</translation>
        </message>
        <message>
            <source>mask_texture_12</source>
            <translation>Textura 12</translation>
        </message>
        <message>
            <source>mask_texture_13</source>
            <translation>Textura 13</translation>
        </message>
        <message>
            <source>mask_texture_14</source>
            <translation>Textura 14</translation>
        </message>
        <message>
            <source>mask_texture_15</source>
            <translation>Textura 15</translation>
        </message>
        <message>
            <source>mask_texture_16</source>
            <translation>Textura 16</translation>
        </message>
        <message>
            <source>mask_standard_originalblend</source>
            <translation>Fusión con el original</translation>
        </message>
        <message>
            <source>mask_standard_expose_pos</source>
            <translation>Exposición menos</translation>
        </message>
        <message>
            <source>mask_standard_expose_neg</source>
            <translation>Exposición más</translation>
        </message>
        <message>
            <source>mask_standard_colorize_pos</source>
            <translation>Más color</translation>
        </message>
        <message>
            <source>mask_standard_colorize_neg</source>
            <translation>Menos color</translation>
        </message>
        <message>
            <source>mask_standard_hueshift</source>
            <translation>Desplazamiento de tono</translation>
        </message>
        <message>
            <source>mask_standard_sharpen</source>
            <translation>Enfocar</translation>
        </message>
        <message>
            <source>mask_standard_blur</source>
            <translation>Desenfoque</translation>
        </message>
        <message>
            <source>mask_standard_details_pos</source>
            <translation>Más detalle</translation>
        </message>
        <message>
            <source>mask_standard_details_neg</source>
            <translation>Menos detalle</translation>
        </message>
        <message>
            <source>mask_standard_contrast_pos</source>
            <translation>Más contraste</translation>
        </message>
        <message>
            <source>mask_standard_contrast_neg</source>
            <translation>Menos contraste</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskDisplayControls</name>
        <message>
            <source>Maskenanzeige</source>
            <translation>Visualización de la máscara</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacidad</translation>
        </message>
        <message>
            <source>durchsichtig</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>deckend</source>
            <translation>opaco</translation>
        </message>
        <message>
            <source>Aus</source>
            <translation>Apagado</translation>
        </message>
        <message>
            <source>Maske ausblenden</source>
            <translation>Ocultar la máscara</translation>
        </message>
        <message>
            <source>Voll</source>
            <translation>Completa</translation>
        </message>
        <message>
            <source>Maske voll deckend zeigen</source>
            <translation>Mostrar la máscara totalmente opaca</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PageControls</name>
        <message>
            <source>Übernehmen</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PaintControls</name>
        <message>
            <source>Werkzeuge</source>
            <translation>Herramientas</translation>
        </message>
        <message>
            <source>Maske malen</source>
            <translation>Pintar la máscara</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke malen</source>
            <translation>Pintar la máscara hasta la intensidad</translation>
        </message>
        <message>
            <source>Maske radieren</source>
            <translation>Borrar la máscara</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke radieren</source>
            <translation>Borrar la máscara hasta la intensidad</translation>
        </message>
        <message>
            <source>Maske glätten</source>
            <translation>Suavizar la máscara</translation>
        </message>
        <message>
            <source>Maske aus Farbe oder Helligkeit</source>
            <translation>Máscara por color o luminosidad</translation>
        </message>
        <message>
            <source>Maske füllen</source>
            <translation>Rellenar la máscara</translation>
        </message>
        <message>
            <source>Pinsel:</source>
            <translation>Pincel:</translation>
        </message>
        <message>
            <source>Füllen</source>
            <translation>Rellenar</translation>
        </message>
        <message>
            <source>Strahlen</source>
            <translation>Rayos</translation>
        </message>
        <message>
            <source>Quelle:</source>
            <translation>Origen:</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosidad</translation>
        </message>
        <message>
            <source>Pinselgröße</source>
            <translation>Tamaño del pincel</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Toleranz</source>
            <translation>Tolerancia</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>Kantenerkennung</source>
            <translation>Detección de bordes</translation>
        </message>
        <message>
            <source>streng</source>
            <translation>estricta</translation>
        </message>
        <message>
            <source>locker</source>
            <translation>amplia</translation>
        </message>
        <message>
            <source>Weichheit</source>
            <translation>Suavidad</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>duro</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>suave</translation>
        </message>
    </context>
    <context>
        <name>CSelectivePainter</name>
        <message>
            <source>Selektives Zeichnen</source>
            <translation>Pintura selectiva</translation>
        </message>
        <message>
            <source>Critical Error</source>
            <translation>Error crítico</translation>
        </message>
        <message>
            <source>A system error has occurred: %1.</source>
            <translation>Se ha producido un error del sistema: %1.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>CSequencePlayer</name>
        <message>
            <source>Sequence Player</source>
            <translation>Reproductor de secuencias</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Enable Image Blend</source>
            <translation>Fundido entre imágenes consecutivas</translation>
        </message>
        <message>
            <source>Gewichtung</source>
            <translation>Ponderación</translation>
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
            <translation>Intensidad con que se muestra la ponderación de cada imagen</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode PingPong</source>
            <translation>Reproducir adelante y atrás</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Forward</source>
            <translation>Reproducir hacia delante en bucle</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Backward</source>
            <translation>Reproducir hacia atrás en bucle</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Play Pause</source>
            <translation>Reproducir o pausar</translation>
        </message>
        <message>
            <source>Geschwindigkeit</source>
            <translation>Velocidad</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Speed</source>
            <translation>Velocidad de reproducción</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Defaults</source>
            <translation>Volver a los ajustes predeterminados</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Close</source>
            <translation>Cerrar el reproductor de secuencias</translation>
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
            <translation>Tamaño</translation>
        </message>
        <message>
            <source>Selektierter Bereich</source>
            <translation>Zona seleccionada</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Acabado</translation>
        </message>
        <message>
            <source>Korrektureinheiten</source>
            <translation>Correcciones</translation>
        </message>
        <message>
            <source>Alle Korrekturen löschen</source>
            <translation>Eliminar todas las correcciones</translation>
        </message>
        <message>
            <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
            <translation>¿Realmente desea eliminar todas las correcciones?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Korrektur löschen</source>
            <translation>Eliminar corrección</translation>
        </message>
        <message>
            <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
            <translation>¿Realmente desea eliminar la corrección seleccionada?</translation>
        </message>
        <message>
            <source>Stencil Painter</source>
            <translation>Corrección de arañazos y polvo del sensor</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Zoom</source>
            <translation>Ampliar la vista; las correcciones pueden colocarse cuando la vista es bastante grande.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Variation</source>
            <translation>Mostrar la variación local de la imagen: los parches que no se funden destacan.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Variation Intensity</source>
            <translation>Intensidad de la vista de variación.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Active</source>
            <translation>Mostrar la imagen con o sin las correcciones.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Sources</source>
            <translation>Mostrar de dónde toma cada corrección su parche.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Recalc All</source>
            <translation>Buscar de nuevo el mejor origen para cada corrección con origen automático.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete All</source>
            <translation>Eliminar todas las correcciones.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil</source>
            <translation>Colocar una nueva corrección con el próximo clic en la imagen.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil Size</source>
            <translation>Tamaño de la próxima corrección nueva.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Size</source>
            <translation>Tamaño de la corrección seleccionada.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Best Match</source>
            <translation>Dejar que el programa busque de nuevo el origen de la corrección seleccionada.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete</source>
            <translation>Eliminar la corrección seleccionada.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Finish</source>
            <translation>Cerrar la ventana; las correcciones se aplican al resultado.</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_InfoAera</name>
        <message>
            <source>Gezoomtes Bild</source>
            <translation>Imagen ampliada</translation>
        </message>
        <message>
            <source>Originales Bild</source>
            <translation>Imagen original</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_PageControls</name>
        <message>
            <source>Verwerfen</source>
            <translation>Descartar</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Guardar</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_TopControls</name>
        <message>
            <source>Geteilt: Zoom links</source>
            <translation>Dividido: zoom a la izquierda</translation>
        </message>
        <message>
            <source>Geteilt: Zoom rechts</source>
            <translation>Dividido: zoom a la derecha</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom links</source>
            <translation>En paralelo: zoom a la izquierda</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom rechts</source>
            <translation>En paralelo: zoom a la derecha</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Suave</translation>
        </message>
        <message>
            <source>Übersicht</source>
            <translation>Vista general</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Lupa</translation>
        </message>
        <message>
            <source>Am Zeiger</source>
            <translation>En el puntero</translation>
        </message>
        <message>
            <source>Neben dem Zeiger</source>
            <translation>Junto al puntero</translation>
        </message>
    </context>
    <context>
        <name>CTextureSelector</name>
        <message>
            <source>Texture Selector</source>
            <translation>Elegir una textura</translation>
        </message>
    </context>
    <context>
        <name>HDRAboutWindow</name>
        <message>
            <source>Über Keenframe</source>
            <translation>Acerca de Keenframe</translation>
        </message>
        <message>
            <source>keenframe About copyright text &amp; links</source>
            <translation>Keenframe enfoca y da el acabado a las fotografías.&lt;br&gt;&amp;copy; Los desarrolladores de Keenframe.</translation>
        </message>
        <message>
            <source>About Groupbox Version</source>
            <translation>Versión</translation>
        </message>
        <message>
            <source>About Groupbox Credits</source>
            <translation>Créditos</translation>
        </message>
        <message>
            <source>About credits Liste</source>
            <translation>Qt, FreeImage, PoCL, GoogleTest y el conjunto de iconos Silk de Mark James.</translation>
        </message>
        <message>
            <source>About Groupbox License</source>
            <translation>Licencia</translation>
        </message>
        <message>
            <source>About License Liste</source>
            <translation>Keenframe es de uso gratuito. Las bibliotecas que incluye conservan sus propias licencias.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>About verlassen</source>
            <translation>Cerrar esta ventana</translation>
        </message>
    </context>
    <context>
        <name>HDRAlgorithmBrowser</name>
        <message>
            <source>Varianten-Browser</source>
            <translation>Explorador de variantes</translation>
        </message>
        <message>
            <source>Browser schließen</source>
            <translation>Cerrar el explorador</translation>
        </message>
        <message>
            <source>tooltip VariantenBrowser schließen</source>
            <translation>Cerrar el explorador sin elegir una variante</translation>
        </message>
    </context>
    <context>
        <name>HDRApplication</name>
        <message>
            <source>Betriebssystem</source>
            <translation>Sistema operativo</translation>
        </message>
        <message>
            <source>Client Version</source>
            <translation>Versión del cliente</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
            <translation>Se ha producido un error grave de memoria</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Fehler ist aufgetreten</source>
            <translation>Se ha producido un error grave</translation>
        </message>
        <message>
            <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
            <translation>Se ha guardado un archivo de proyecto: este proyecto se cargará automáticamente la próxima vez que el programa se inicie normalmente.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Keenframe läuft bereits, reagiert aber nicht.</source>
            <translation>Keenframe ya está abierto, pero no responde.</translation>
        </message>
        <message>
            <source>Diese Dateien wurden nicht geöffnet:</source>
            <translation>Estos archivos no se han abierto:</translation>
        </message>
        <message>
            <source>Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und öffnen Sie die Dateien dann erneut.</source>
            <translation>Espere a que Keenframe vuelva a responder, o ciérrelo, y abra de nuevo los archivos.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchExposureWidget</name>
        <message>
            <source>Als Projekt öffnen</source>
            <translation>Abrir como proyecto</translation>
        </message>
        <message>
            <source>Bild ausschneiden</source>
            <translation>Cortar imagen</translation>
        </message>
        <message>
            <source>Bild deaktivieren</source>
            <translation>Desactivar imagen</translation>
        </message>
        <message>
            <source>Bild einfügen</source>
            <translation>Pegar imagen</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Quitar imagen</translation>
        </message>
        <message>
            <source>Bild in neue Reihe verschieben</source>
            <translation>Mover la imagen a una nueva serie</translation>
        </message>
        <message>
            <source>Belichtungsreihe konnte nicht geladen werden.</source>
            <translation>No se pudo cargar la imagen.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparación de la imagen</translation>
        </message>
        <message>
            <source>Post Processing</source>
            <translation>Posprocesado</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe Browser</source>
            <translation>Una imagen encontrada en la carpeta. Haga doble clic en su vista previa para abrirla.</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe</source>
            <translation>Una imagen encontrada en la carpeta. Solo se procesan las imágenes marcadas.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchWindow</name>
        <message>
            <source>2-Bilder Gruppierung</source>
            <translation>Grupos de 2 imágenes</translation>
        </message>
        <message>
            <source>3-Bilder Gruppierung</source>
            <translation>Grupos de 3 imágenes</translation>
        </message>
        <message>
            <source>4-Bilder Gruppierung</source>
            <translation>Grupos de 4 imágenes</translation>
        </message>
        <message>
            <source>5-Bilder Gruppierung</source>
            <translation>Grupos de 5 imágenes</translation>
        </message>
        <message>
            <source>6-Bilder Gruppierung</source>
            <translation>Grupos de 6 imágenes</translation>
        </message>
        <message>
            <source>7-Bilder Gruppierung</source>
            <translation>Grupos de 7 imágenes</translation>
        </message>
        <message>
            <source>8-Bilder Gruppierung</source>
            <translation>Grupos de 8 imágenes</translation>
        </message>
        <message>
            <source>9-Bilder Gruppierung</source>
            <translation>Grupos de 9 imágenes</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Modo panorama de 360 grados</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Ausgabedaten</source>
            <translation>Salida</translation>
        </message>
        <message>
            <source>Automatische Zuordnung</source>
            <translation>Agrupación automática</translation>
        </message>
        <message>
            <source>Batch Dateisortierung wurde aktiviert.</source>
            <translation>La ordenación de archivos en disco está activada: los archivos de origen se copian con nombres nuevos en lugar de procesarse.</translation>
        </message>
        <message>
            <source>Batch Einzelbildbereich</source>
            <translation>Las imágenes encontradas en la carpeta de origen. Se procesan las marcadas; clic derecho en una imagen para más opciones.</translation>
        </message>
        <message>
            <source>Batch HDR Preset</source>
            <translation>El operador con el que se calcula cada imagen</translation>
        </message>
        <message>
            <source>Batch PostProcessing Preset</source>
            <translation>El preajuste con el que se da el acabado a cada imagen</translation>
        </message>
        <message>
            <source>Batchbutton Beenden</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Bilddaten-Browser</source>
            <translation>Explorador de imágenes</translation>
        </message>
        <message>
            <source>Bilder anpassen oder Berechnung starten</source>
            <translation>Ajustar las imágenes o iniciar el procesamiento</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Imágenes</translation>
        </message>
        <message>
            <source>Bildersuche abgeschlossen</source>
            <translation>Búsqueda de imágenes terminada</translation>
        </message>
        <message>
            <source>Bildschärfe:</source>
            <translation>Nitidez:</translation>
        </message>
        <message>
            <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
            <translation>Elija una carpeta de origen y de destino válidas...</translation>
        </message>
        <message>
            <source>Browser beenden</source>
            <translation>Cerrar el explorador de imágenes</translation>
        </message>
        <message>
            <source>Checkbox rekursiv</source>
            <translation>Buscar imágenes también en todas las subcarpetas de la carpeta de origen</translation>
        </message>
        <message>
            <source>Dateien auf Festplatte umsortieren</source>
            <translation>Ordenar archivos en disco</translation>
        </message>
        <message>
            <source>Dateifilter</source>
            <translation>Filtro de archivos</translation>
        </message>
        <message>
            <source>Dateityp:</source>
            <translation>Tipo de archivo:</translation>
        </message>
        <message>
            <source>Der Quellordner enthält keine Bilddateien.</source>
            <translation>La carpeta de origen no contiene imágenes.</translation>
        </message>
        <message>
            <source>Der Quellordner wird nach Dateien durchsucht.</source>
            <translation>Buscando archivos en la carpeta de origen.</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Imágenes individuales</translation>
        </message>
        <message>
            <source>HDR Vorbereitung sharpen:</source>
            <translation>Preparación de la imagen:</translation>
        </message>
        <message>
            <source>HDR-Formate</source>
            <translation>Formatos HDR</translation>
        </message>
        <message>
            <source>HDRBatchWindow Infotext sharpen</source>
            <translation>&lt;b&gt;Procesamiento por lotes&lt;/b&gt;&lt;br/&gt;Elija una carpeta de origen: cada imagen que contiene aparece con una vista previa del resultado. Elija el enfoque y una carpeta de destino y pulse Iniciar: cada imagen marcada se enfoca y se guarda en la carpeta de destino. Nunca se sobrescribe un archivo existente; el nuevo archivo recibe un número.</translation>
        </message>
        <message>
            <source>HDRBatchWindowBrowser Infotext sharpen</source>
            <translation>&lt;b&gt;Explorador de imágenes&lt;/b&gt;&lt;br/&gt;Elija una carpeta: cada imagen que contiene aparece con una vista previa. Haga doble clic en una vista previa, o clic derecho y elija "Abrir como proyecto", para abrir esa imagen.</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Kamera RAW</source>
            <translation>RAW de cámara</translation>
        </message>
        <message>
            <source>Namensmaske:</source>
            <translation>Máscara de nombre:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Order wird nach Bildmaterial durchsucht...</source>
            <translation>Buscando imágenes en la carpeta...</translation>
        </message>
        <message>
            <source>Originaldateien löschen</source>
            <translation>Eliminar los archivos originales</translation>
        </message>
        <message>
            <source>PP Voreinstellung Sharpen:</source>
            <translation>Preajuste de acabado:</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>Previews der gefundenen Bilder werden erzeugt...</source>
            <translation>Calculando las vistas previas de las imágenes encontradas...</translation>
        </message>
        <message>
            <source>Progress Stapelverarbeitung starten</source>
            <translation>Iniciando el procesamiento por lotes</translation>
        </message>
        <message>
            <source>Quelldaten</source>
            <translation>Origen</translation>
        </message>
        <message>
            <source>Quellordner:</source>
            <translation>Carpeta de origen:</translation>
        </message>
        <message>
            <source>Quellpfad auswählen</source>
            <translation>Elegir la carpeta de origen</translation>
        </message>
        <message>
            <source>Speicherformat wählen</source>
            <translation>Elegir el formato de archivo de los resultados</translation>
        </message>
        <message>
            <source>Stapelverarbeitung abbrechen</source>
            <translation>Cerrar el procesamiento por lotes</translation>
        </message>
        <message>
            <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
            <translation>Restablecer el procesamiento por lotes a sus valores predeterminados</translation>
        </message>
        <message>
            <source>Stapelverarbeitung starten</source>
            <translation>Iniciar el procesamiento por lotes</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Procesamiento por lotes</translation>
        </message>
        <message>
            <source>Starten</source>
            <translation>Iniciar</translation>
        </message>
        <message>
            <source>Textfilter:</source>
            <translation>Filtro de texto:</translation>
        </message>
        <message>
            <source>Tif</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>Tooltip Ausgabepfad auswählen</source>
            <translation>Elegir la carpeta de destino</translation>
        </message>
        <message>
            <source>Tooltip HDR Vorbereiten sharpen</source>
            <translation>Abrir el revelado RAW para preparar las imágenes</translation>
        </message>
        <message>
            <source>Tooltip Quellpfad auswählen</source>
            <translation>Elegir la carpeta de origen</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Default Button</source>
            <translation>Usar la máscara de nombre estándar</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Reset Button</source>
            <translation>Vaciar la máscara de nombre</translation>
        </message>
        <message>
            <source>Tooltip Textfilter zurücksetzen</source>
            <translation>Borrar el filtro de texto</translation>
        </message>
        <message>
            <source>Unterverzeichnis pro Sequenz anlegen</source>
            <translation>Crear una subcarpeta por serie</translation>
        </message>
        <message>
            <source>Unterverzeichnisse einbeziehen</source>
            <translation>Incluir subcarpetas</translation>
        </message>
        <message>
            <source>Verarbeitung</source>
            <translation>Procesando</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Advertencia</translation>
        </message>
        <message>
            <source>Wird abgebrochen</source>
            <translation>Cancelando</translation>
        </message>
        <message>
            <source>Zielformat:</source>
            <translation>Formato de destino:</translation>
        </message>
        <message>
            <source>Zielordner:</source>
            <translation>Carpeta de destino:</translation>
        </message>
        <message>
            <source>Zielpfad auswählen</source>
            <translation>Elegir la carpeta de destino</translation>
        </message>
        <message>
            <source>Zuordnung:</source>
            <translation>Agrupación:</translation>
        </message>
        <message>
            <source>Zuordnungsverfahren wählen</source>
            <translation>Elegir cómo se agrupan las imágenes en series</translation>
        </message>
        <message>
            <source>alle Bilder</source>
            <translation>Todas las imágenes</translation>
        </message>
        <message>
            <source>automatische Bildoptimierung</source>
            <translation>Optimización automática de imágenes</translation>
        </message>
        <message>
            <source>starte...</source>
            <translation>iniciando...</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Tratar las imágenes como panoramas de 360 grados cuyos bordes izquierdo y derecho se unen</translation>
        </message>
        <message>
            <source>tooltip Dateien auf Festplatte umsortieren</source>
            <translation>Copiar los archivos de origen con nombres nuevos según la máscara en lugar de procesarlos</translation>
        </message>
        <message>
            <source>tooltip Dateiextension Filter wählen</source>
            <translation>Elegir qué tipos de archivos de imagen se listan</translation>
        </message>
        <message>
            <source>tooltip Namensmaske LineEdit</source>
            <translation>Los nuevos nombres de archivo: cada serie de # se convierte en un número (serie, luego imagen)</translation>
        </message>
        <message>
            <source>tooltip Originaldateien löschen</source>
            <translation>Eliminar cada archivo de origen una vez hecha su copia</translation>
        </message>
        <message>
            <source>tooltip Textfilter eingeben</source>
            <translation>Listar solo los archivos cuyo nombre contiene este texto</translation>
        </message>
        <message>
            <source>tooltip Unterverzeichnis anlegen</source>
            <translation>Poner los archivos de cada serie en su propia subcarpeta</translation>
        </message>
        <message>
            <source>tooltip automatische Bildoptimierung</source>
            <translation>Optimizar automáticamente cada imagen</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minuto</translation>
        </message>
        <message>
            <source>Minuten</source>
            <translation>minutos</translation>
        </message>
        <message>
            <source>Sekunde</source>
            <translation>segundo</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>segundos</translation>
        </message>
        <message>
            <source>Speichere</source>
            <translation>Guardando</translation>
        </message>
        <message>
            <source>Zu wenig Arbeitsspeicher</source>
            <translation>Memoria insuficiente</translation>
        </message>
        <message>
            <source>abgeschlossen</source>
            <translation>terminado</translation>
        </message>
        <message>
            <source>geschätze Restzeit</source>
            <translation>tiempo restante estimado</translation>
        </message>
    </context>
    <context>
        <name>HDRBenchmarkWindow</name>
        <message>
            <source>Benchmark Exit</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Benchmark Window Title</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>tooltip BenchnarkWindow verlassen</source>
            <translation>Cerrar el benchmark</translation>
        </message>
    </context>
    <context>
        <name>HDRExifDockwidget</name>
        <message>
            <source>GPS auf Google Maps öffnen</source>
            <translation>Mostrar la posición GPS en un mapa</translation>
        </message>
        <message>
            <source>tooltip GPS auf Google Maps öffnen</source>
            <translation>Abre un mapa web en el lugar donde se tomó la foto</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureDockWidget</name>
        <message>
            <source>HDR WeightPresets</source>
            <translation>Preajustes de ponderación</translation>
        </message>
        <message>
            <source>tooltip HDRWeightPreset Groupbox</source>
            <translation>Cómo se ponderan entre sí las exposiciones de la serie</translation>
        </message>
        <message>
            <source>HDR WeightPreset custom</source>
            <translation>Personalizado</translation>
        </message>
        <message>
            <source>HDR WeightPreset equal</source>
            <translation>Igual</translation>
        </message>
        <message>
            <source>HDR WeightPreset Luminance</source>
            <translation>Por luminosidad</translation>
        </message>
        <message>
            <source>HDR WeightPreset Congruence</source>
            <translation>Por concordancia con la maestra</translation>
        </message>
        <message>
            <source>HDR WeightPreset LuminanceCongruence</source>
            <translation>Por luminosidad y concordancia</translation>
        </message>
        <message>
            <source>tooltip Belichtungsreihenbild an/aus</source>
            <translation>Marque el título para usar esta imagen en el resultado; desmárquelo para excluirla</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Serie de exposiciones</translation>
        </message>
        <message numerus="yes">
            <source>Belichtungsreihe mit %n Bild(ern)</source>
            <translation>
                <numerusform>Serie de exposiciones con %n imagen</numerusform>
                <numerusform>Serie de exposiciones con %n imágenes</numerusform>
            </translation>
        </message>
        <message>
            <source>HDRExposureDockWidget keenframe</source>
            <translation>&lt;h3&gt;Serie de exposiciones&lt;/h3&gt;&lt;p&gt;La imagen de su serie con su &lt;b&gt;imagen en color&lt;/b&gt; y su &lt;b&gt;mapa de pesos&lt;/b&gt;. Haga clic en una miniatura para verla en la vista previa; vuelva a hacer clic para ver el resultado.&lt;/p&gt;&lt;p&gt;Desmarque el título para excluir la imagen, fije su &lt;b&gt;peso global&lt;/b&gt; o cambie el &lt;b&gt;valor de exposición&lt;/b&gt; de una exposición sintética. El botón de al lado quita una imagen que no es la maestra.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureGroupBox</name>
        <message>
            <source>tooltip Belichtungsreihenbild</source>
            <translation>Mostrar esta imagen en la vista previa; vuelva a hacer clic para ver el resultado</translation>
        </message>
        <message>
            <source>tooltip Gewichtungsbild</source>
            <translation>Mostrar el mapa de pesos de esta imagen en la vista previa: las zonas claras cuentan más en el resultado</translation>
        </message>
        <message>
            <source>Master</source>
            <translation>Maestra</translation>
        </message>
        <message>
            <source>Synthetisch</source>
            <translation>Sintética</translation>
        </message>
        <message>
            <source>tooltip Synthetisch checkbox</source>
            <translation>Una exposición sintética se calcula a partir de la maestra con su propio valor de exposición</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Quitar imagen</translation>
        </message>
        <message>
            <source>Globales Gewicht</source>
            <translation>Peso global</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>tooltip Global weight slider</source>
            <translation>Cuánto cuenta esta imagen en el resultado</translation>
        </message>
        <message>
            <source>Belichtungswert</source>
            <translation>Valor de exposición</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>oscuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>claro</translation>
        </message>
        <message>
            <source>tooltip EV slider</source>
            <translation>Oscurece o aclara la imagen antes de fusionarla</translation>
        </message>
    </context>
    <context>
        <name>HDRGradientWindow</name>
        <message>
            <source>Select a Gradient Preset</source>
            <translation>Elegir un preajuste de degradado</translation>
        </message>
        <message>
            <source>Tooltip GradientButtonPreset auswählen</source>
            <translation>Elegir este preajuste de degradado</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Fenster schließen</source>
            <translation>Cerrar la ventana</translation>
        </message>
    </context>
    <context>
        <name>HDRHistogramDockWidget</name>
        <message>
            <source>Luminanz</source>
            <translation>Luminancia</translation>
        </message>
        <message>
            <source>tooltip Histogramm Luminanz</source>
            <translation>Mostrar la distribución de la luminancia</translation>
        </message>
        <message>
            <source>R</source>
            <translation>R</translation>
        </message>
        <message>
            <source>tooltip Histogramm Rotanteil</source>
            <translation>Mostrar el canal rojo</translation>
        </message>
        <message>
            <source>G</source>
            <translation>G</translation>
        </message>
        <message>
            <source>tooltip Histogramm Grünanteil</source>
            <translation>Mostrar el canal verde</translation>
        </message>
        <message>
            <source>B</source>
            <translation>B</translation>
        </message>
        <message>
            <source>tooltip Histogramm Blauanteil</source>
            <translation>Mostrar el canal azul</translation>
        </message>
        <message>
            <source>kumulativ</source>
            <translation>acumulado</translation>
        </message>
        <message>
            <source>tooltip Histogramm kumulativ</source>
            <translation>Mostrar la curva acumulada en lugar de la distribución</translation>
        </message>
    </context>
    <context>
        <name>HDRHistoryView</name>
        <message>
            <source>History Viewer</source>
            <translation>Historial</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Imágenes</translation>
        </message>
        <message>
            <source>tooltip Histoyview ImageButton</source>
            <translation>Muestra las imágenes cargadas anteriormente.</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Proyectos</translation>
        </message>
        <message>
            <source>tooltip Histoyview ProjectButton</source>
            <translation>Muestra los proyectos guardados anteriormente.</translation>
        </message>
        <message>
            <source>Tooltip History Daysback</source>
            <translation>Muestra solo las entradas de este periodo.</translation>
        </message>
        <message>
            <source>heute</source>
            <translation>hoy</translation>
        </message>
        <message>
            <source>1 Woche</source>
            <translation>1 semana</translation>
        </message>
        <message>
            <source>1 Monat</source>
            <translation>1 mes</translation>
        </message>
        <message>
            <source>3 Monate</source>
            <translation>3 meses</translation>
        </message>
        <message>
            <source>1 Jahr</source>
            <translation>1 año</translation>
        </message>
        <message>
            <source>alle</source>
            <translation>todo</translation>
        </message>
        <message>
            <source>Verlauf löschen</source>
            <translation>Borrar historial</translation>
        </message>
        <message>
            <source>tooltip History löschen</source>
            <translation>Elimina todas las entradas del historial.</translation>
        </message>
        <message>
            <source>Automatisch</source>
            <translation>Automático</translation>
        </message>
        <message>
            <source>tooltip History automatisch</source>
            <translation>Hace pasar sola la fila de imágenes por el historial.</translation>
        </message>
        <message>
            <source>History Exit</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>tooltip Historyview verlassen</source>
            <translation>Cierra el historial sin abrir ninguna entrada.</translation>
        </message>
        <message>
            <source>keine Einträge gefunden</source>
            <translation>no se encontraron entradas</translation>
        </message>
        <message>
            <source>Eintrag</source>
            <translation>Entrada</translation>
        </message>
        <message>
            <source>Auflösung</source>
            <translation>Resolución</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapíxeles</translation>
        </message>
        <message>
            <source>Kameradaten</source>
            <translation>Cámara</translation>
        </message>
        <message>
            <source>Hinzugefügt</source>
            <translation>Añadido</translation>
        </message>
        <message>
            <source>Verlauf löschen?</source>
            <translation>¿Borrar el historial?</translation>
        </message>
        <message>
            <source>Wollen Sie alle Einträge des Verlaufs endgültig löschen?</source>
            <translation>¿Desea eliminar definitivamente todas las entradas del historial?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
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
            <translation>Modo de vista previa: trabajar con una imagen reducida para una respuesta rápida</translation>
        </message>
        <message>
            <source>Tooltip DisplayQuality</source>
            <translation>Calidad de visualización: escalar la imagen suavemente (más lento al hacer zoom)</translation>
        </message>
        <message>
            <source>Grenzpixel anzeigen</source>
            <translation>Mostrar píxeles recortados</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Tamaño real (100 %)</translation>
        </message>
        <message>
            <source>Zoomfaktor</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>passende Größe</source>
            <translation>Ajustar a la pantalla</translation>
        </message>
        <message>
            <source>Zusatzfunktionen ein-/ausblenden</source>
            <translation>Mostrar u ocultar las funciones adicionales</translation>
        </message>
        <message>
            <source>Belichtungsreihe zuschneiden</source>
            <translation>Recortar la imagen</translation>
        </message>
        <message>
            <source>horizontal spiegeln COLOR SILVER</source>
            <translation>Reflejar horizontalmente</translation>
        </message>
        <message>
            <source>vertikal spiegeln COLOR SILVER</source>
            <translation>Voltear verticalmente</translation>
        </message>
        <message>
            <source>90 Grad nach links drehen COLOR SILVER</source>
            <translation>Girar 90 grados a la izquierda</translation>
        </message>
        <message>
            <source>90 Grad nach rechts drehen COLOR SILVER</source>
            <translation>Girar 90 grados a la derecha</translation>
        </message>
        <message>
            <source>Abkürzung Megapixel</source>
            <translation>MP</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>píxeles</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Posición</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand.</source>
            <translation>Cálculo detenido: la imagen aún muestra el estado anterior.</translation>
        </message>
    </context>
    <context>
        <name>HDRInfoDialog</name>
        <message>
            <source>Informationen</source>
            <translation>Información</translation>
        </message>
    </context>
    <context>
        <name>HDRMainWindow</name>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Serie de exposiciones</translation>
        </message>
        <message>
            <source>MyImage</source>
            <translation>MiImagen</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern</source>
            <translation>Guardar imagen final</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen für SendTo?</source>
            <translation>¡Modo de vista previa! ¿Recalcular para enviar?</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen?</source>
            <translation>¡Modo de vista previa! ¿Recalcular?</translation>
        </message>
        <message>
            <source>Speichern wird vorbereitet.</source>
            <translation>Preparando el guardado.</translation>
        </message>
        <message>
            <source>Timeline Window</source>
            <translation>Línea de tiempo</translation>
        </message>
        <message>
            <source>Undo-Speicherplatz</source>
            <translation>Espacio para deshacer</translation>
        </message>
        <message>
            <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
            <translation>Queda poco espacio para más puntos de deshacer. ¿Desea que los puntos de deshacer se limpien automáticamente?</translation>
        </message>
        <message>
            <source>Keenframe Start</source>
            <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;img src="startup.png"/&gt;&lt;h2&gt;Bienvenido a Keenframe&lt;/h2&gt;&lt;p&gt;Abra una fotografía con &lt;b&gt;Archivo &amp;gt; Cargar imagen individual&lt;/b&gt; o suéltela sobre esta ventana.&lt;/p&gt;&lt;p&gt;Enfóquela, reduzca el ruido y dele el acabado en el modo experto; después guarde el resultado o envíelo a otro programa.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Keenframe en la web&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Alle Dateien</source>
            <translation>Todos los archivos</translation>
        </message>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Archivo de proyecto Keenframe</translation>
        </message>
        <message>
            <source>Automatisch gespeichertes Projekt</source>
            <translation>Proyecto guardado automáticamente</translation>
        </message>
        <message>
            <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
            <translation>Se encontró un proyecto guardado automáticamente. ¿Desea cargarlo?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>64-Bit</source>
            <translation>64 bits</translation>
        </message>
        <message>
            <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
            <translation>El tamaño de la imagen no se puede cambiar en modo de plug-in de filtro.</translation>
        </message>
        <message>
            <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
            <translation>No se pueden cargar imágenes nuevas en modo de plug-in de filtro.</translation>
        </message>
        <message>
            <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
            <translation>El procesamiento por lotes no se puede iniciar en modo de plug-in de filtro.</translation>
        </message>
        <message>
            <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
            <translation>Los exploradores de imágenes no se pueden usar en modo de plug-in de filtro.</translation>
        </message>
        <message>
            <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
            <translation>Las imágenes del plug-in de filtro no se pueden cargar en modo independiente. Cierre el programa independiente.</translation>
        </message>
        <message>
            <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
            <translation>En modo de plug-in de filtro, las imágenes solo se pueden devolver al plug-in de filtro.</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Información</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Startseite</source>
            <translation>Página de inicio</translation>
        </message>
        <message>
            <source>Projekt öffnen...</source>
            <translation>Abrir proyecto...</translation>
        </message>
        <message>
            <source>Beispiel laden</source>
            <translation>Cargar ejemplo</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Guardar proyecto</translation>
        </message>
        <message>
            <source>Projekt speichern unter...</source>
            <translation>Guardar proyecto como...</translation>
        </message>
        <message>
            <source>Keenframe Einzelbild laden...</source>
            <translation>Cargar imagen individual...</translation>
        </message>
        <message>
            <source>Bilddaten-Browser...</source>
            <translation>Explorador de imágenes...</translation>
        </message>
        <message>
            <source>Verlauf anzeigen...</source>
            <translation>Mostrar historial...</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern...</source>
            <translation>Guardar imagen final...</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken...</source>
            <translation>Imprimir imagen final...</translation>
        </message>
        <message>
            <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.</source>
            <translation>Envía la imagen actual a la aplicación elegida de la familia de productos 'Lumora'.</translation>
        </message>
        <message>
            <source>Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.</source>
            <translation>Elija una aplicación de la familia de productos 'Lumora' a la que enviar la imagen.</translation>
        </message>
        <message>
            <source>Ergebnisbild extern öffnen</source>
            <translation>Abrir la imagen final externamente</translation>
        </message>
        <message>
            <source>Undopunkt setzen</source>
            <translation>Fijar punto de deshacer</translation>
        </message>
        <message>
            <source>Undopunkt holen</source>
            <translation>Restaurar punto de deshacer</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Línea de tiempo</translation>
        </message>
        <message>
            <source>Bildsequenz Player</source>
            <translation>Reproductor de secuencias de imágenes</translation>
        </message>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visor de panoramas</translation>
        </message>
        <message>
            <source>Compare Window</source>
            <translation>Ventana de comparación</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Mapeo tonal/posprocesado</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe...</source>
            <translation>Revelado RAW de Keenframe...</translation>
        </message>
        <message>
            <source>Fenster zurücksetzen</source>
            <translation>Restablecer ventanas</translation>
        </message>
        <message>
            <source>Einstellungen...</source>
            <translation>Ajustes...</translation>
        </message>
        <message>
            <source>Keenframe Homepage</source>
            <translation>Sitio web de Keenframe</translation>
        </message>
        <message>
            <source>Keenframe updatePage</source>
            <translation>Actualizaciones de Keenframe</translation>
        </message>
        <message>
            <source>Statistik</source>
            <translation>Estadísticas</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Über Keenframe...</source>
            <translation>Acerca de Keenframe...</translation>
        </message>
        <message>
            <source>Shortcut Window...</source>
            <translation>Atajos de teclado...</translation>
        </message>
        <message>
            <source>Rawformat Window...</source>
            <translation>Formatos RAW...</translation>
        </message>
        <message>
            <source>Informationsfenster</source>
            <translation>Ventana de información</translation>
        </message>
        <message>
            <source>Exif</source>
            <translation>EXIF</translation>
        </message>
        <message>
            <source>Histogramm</source>
            <translation>Histograma</translation>
        </message>
        <message>
            <source>Interface ein/ausblenden</source>
            <translation>Mostrar/ocultar interfaz</translation>
        </message>
        <message>
            <source>StyleSheet %1</source>
            <translation>Estilo %1</translation>
        </message>
        <message>
            <source>StyleSheet free</source>
            <translation>Estilo personalizado</translation>
        </message>
        <message>
            <source>Fontsize %1</source>
            <translation>Tamaño de fuente %1</translation>
        </message>
        <message>
            <source>Addon importieren</source>
            <translation>Importar complemento</translation>
        </message>
        <message>
            <source>Addon entfernen</source>
            <translation>Quitar complemento</translation>
        </message>
        <message>
            <source>Addon Informationen</source>
            <translation>Información del complemento</translation>
        </message>
        <message>
            <source>Datei</source>
            <translation>Archivo</translation>
        </message>
        <message>
            <source>Projekte...</source>
            <translation>Proyectos...</translation>
        </message>
        <message>
            <source>Bearbeiten</source>
            <translation>Edición</translation>
        </message>
        <message>
            <source>Ansicht</source>
            <translation>Ver</translation>
        </message>
        <message>
            <source>Styles...</source>
            <translation>Estilos...</translation>
        </message>
        <message>
            <source>Fontsize...</source>
            <translation>Tamaño de fuente...</translation>
        </message>
        <message>
            <source>Extras</source>
            <translation>Herramientas</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Ayuda</translation>
        </message>
        <message>
            <source>Addons</source>
            <translation>Complementos</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Ambient</source>
            <translation>Color del marco: ambiente</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Graukarte</source>
            <translation>Color del marco: carta de gris</translation>
        </message>
        <message>
            <source>Werkzeugleiste</source>
            <translation>Barra de herramientas</translation>
        </message>
        <message>
            <source>Bildfunktionen</source>
            <translation>Funciones de imagen</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
            <translation>No hay memoria suficiente para guardar.</translation>
        </message>
        <message>
            <source>Dateifehler:</source>
            <translation>Error de archivo:</translation>
        </message>
        <message>
            <source>konnte nicht erstellt werden</source>
            <translation>no se pudo crear</translation>
        </message>
        <message>
            <source>gespeichert, ohne diese Metadaten:</source>
            <translation>guardado sin estos metadatos:</translation>
        </message>
        <message>
            <source>Speichern erfolgreich</source>
            <translation>Guardado correctamente</translation>
        </message>
        <message>
            <source>Unbekanntes Dateiformat:</source>
            <translation>Formato de archivo desconocido:</translation>
        </message>
        <message>
            <source>wird als 8-Bit .tif gespeichert.</source>
            <translation>se guarda como .tif de 8 bits.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .png gespeichert.</source>
            <translation>se guarda como .png de 8 bits.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .jpg gespeichert.</source>
            <translation>se guarda como .jpg de 8 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .tiff gespeichert.</source>
            <translation>se guarda como .tiff de 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .png gespeichert.</source>
            <translation>se guarda como .png de 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .jp2 gespeichert.</source>
            <translation>se guarda como .jp2 de 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .ppm gespeichert.</source>
            <translation>se guarda como .ppm de 16 bits.</translation>
        </message>
        <message>
            <source>wird als HDR .hdr gespeichert.</source>
            <translation>se guarda como HDR .hdr.</translation>
        </message>
        <message>
            <source>wird als OpenEXR .exr gespeichert.</source>
            <translation>se guarda como OpenEXR .exr.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .tif32 gespeichert.</source>
            <translation>se guarda como .tif32 de 32 bits.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .pfm gespeichert.</source>
            <translation>se guarda como .pfm de 32 bits.</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
            <translation>No hay memoria suficiente para recortar la imagen.</translation>
        </message>
        <message>
            <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
            <translation>La zona elegida es menor que el tamaño mínimo. La zona se ajustará</translation>
        </message>
        <message>
            <source>Berechne Post Processing</source>
            <translation>Calculando el posprocesado</translation>
        </message>
        <message>
            <source>Bilddaten werden gespiegelt</source>
            <translation>Reflejando la imagen</translation>
        </message>
        <message>
            <source>Bilddaten werden gedreht</source>
            <translation>Girando la imagen</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken</source>
            <translation>Imprimir imagen final</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Advertencia</translation>
        </message>
        <message>
            <source>Nicht genug RAM zum Speichern verfügbar.</source>
            <translation>No hay RAM suficiente para guardar.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Guardar mapa de profundidad</translation>
        </message>
        <message>
            <source>Tiefenkarte wird gespeichert</source>
            <translation>Guardando el mapa de profundidad</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Guardar máscara</translation>
        </message>
        <message>
            <source>Maske wird gespeichert</source>
            <translation>Guardando la máscara</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Cargar imagen</translation>
        </message>
        <message>
            <source>Kurvendatei einladen</source>
            <translation>Cargar archivo de curva</translation>
        </message>
        <message>
            <source>Kuvendatei</source>
            <translation>Archivo de curva</translation>
        </message>
        <message>
            <source>Kurvendatei speichern</source>
            <translation>Guardar archivo de curva</translation>
        </message>
        <message>
            <source>Kurvendatei überschreiben?</source>
            <translation>¿Reemplazar el archivo de curva?</translation>
        </message>
        <message>
            <source>Exif-Informationen</source>
            <translation>Información EXIF</translation>
        </message>
        <message>
            <source>HDR-Histogramm</source>
            <translation>Histograma</translation>
        </message>
        <message>
            <source>Informationen</source>
            <translation>Información</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher vorhanden.</source>
            <translation>No hay memoria suficiente.</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Preajustes</translation>
        </message>
        <message>
            <source>MyProject</source>
            <translation>MiProyecto</translation>
        </message>
        <message>
            <source>Projekt überschreiben?</source>
            <translation>¿Reemplazar el proyecto?</translation>
        </message>
        <message>
            <source>Projekt überschreiben nicht nöglich</source>
            <translation>No se puede sobrescribir el proyecto</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht überschrieben werden.</source>
            <translation>Los proyectos de ejemplo no se pueden sobrescribir.</translation>
        </message>
        <message>
            <source>Undo-Wiederherstellung</source>
            <translation>Recuperación de deshacer</translation>
        </message>
        <message>
            <source>Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>El archivo de proyecto %1 ya existe. ¿Desea reemplazarlo?</translation>
        </message>
        <message>
            <source>Bitte nur eine Datei einladen.</source>
            <translation>Cargue un solo archivo.</translation>
        </message>
        <message>
            <source>keenframe Einzelbild laden</source>
            <translation>Cargar imagen individual de keenframe</translation>
        </message>
        <message>
            <source>Bildsequenz laden</source>
            <translation>Cargar secuencia de imágenes</translation>
        </message>
        <message>
            <source>Projekt nicht gespeichert. Speichern?</source>
            <translation>Proyecto no guardado. ¿Guardarlo?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Cargar proyecto</translation>
        </message>
        <message>
            <source>Projektdateien unvollständig.</source>
            <translation>Archivos del proyecto incompletos.</translation>
        </message>
        <message>
            <source>Projektdateien sind nicht kompatibel.</source>
            <translation>Archivos del proyecto no compatibles.</translation>
        </message>
        <message>
            <source>HDR Algorithmen</source>
            <translation>Algoritmos HDR</translation>
        </message>
        <message>
            <source>Expertenmodus</source>
            <translation>Modo experto</translation>
        </message>
        <message>
            <source>Bilddaten werden zugeschnitten</source>
            <translation>Recortando la imagen</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen...</source>
            <translation>Crear serie de exposiciones...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren...</source>
            <translation>Exportar serie de exposiciones...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Exportar serie de exposiciones</translation>
        </message>
        <message>
            <source>Dateien überschreiben?</source>
            <translation>¿Reemplazar los archivos?</translation>
        </message>
        <message>
            <source>Folgende Dateien existieren bereits und werden ersetzt:</source>
            <translation>Estos archivos ya existen y se reemplazarán:</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird erzeugt.</source>
            <translation>Creando la serie de exposiciones.</translation>
        </message>
        <message>
            <source>Automatisch öffnen</source>
            <translation>Abrir automáticamente</translation>
        </message>
        <message>
            <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
            <translation>¿Abrir la nueva serie de exposiciones en su editor externo?</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird exportiert.</source>
            <translation>Exportando la serie de exposiciones.</translation>
        </message>
        <message>
            <source>Video speichern</source>
            <translation>Guardar vídeo</translation>
        </message>
        <message>
            <source>Video überschreiben?</source>
            <translation>¿Reemplazar el vídeo?</translation>
        </message>
        <message>
            <source>Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>El archivo %1 ya existe. ¿Desea reemplazarlo?</translation>
        </message>
        <message>
            <source>Dieses Addon ist nicht kompatibel zu</source>
            <translation>Este complemento no es compatible con</translation>
        </message>
        <message>
            <source>Dieses Addon benötigt mindestens die Programmversion</source>
            <translation>Este complemento necesita como mínimo la versión</translation>
        </message>
        <message>
            <source>Ihre Programmversion ist</source>
            <translation>Su versión del programa es</translation>
        </message>
        <message>
            <source>Addon importiert</source>
            <translation>Complemento importado</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich importiert.</source>
            <translation>El complemento se importó correctamente.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich:</source>
            <translation>REINICIO necesario:</translation>
        </message>
        <message>
            <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
            <translation>Para usar el complemento, cierre el programa y vuelva a iniciarlo.</translation>
        </message>
        <message>
            <source>Es konnten keine importierten Addons gefunden werden.</source>
            <translation>No se encontraron complementos importados.</translation>
        </message>
        <message>
            <source>Addon</source>
            <translation>Complemento</translation>
        </message>
        <message>
            <source>aktiv</source>
            <translation>activo</translation>
        </message>
        <message>
            <source>deaktiviert</source>
            <translation>desactivado</translation>
        </message>
        <message>
            <source>erfordert</source>
            <translation>requiere</translation>
        </message>
        <message>
            <source>veränderte Dateien wurden festgestellt.</source>
            <translation>archivos modificados encontrados.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich</source>
            <translation>REINICIO necesario</translation>
        </message>
        <message>
            <source>Aktivierung</source>
            <translation>activación</translation>
        </message>
        <message>
            <source>Deaktivierung</source>
            <translation>desactivación</translation>
        </message>
        <message>
            <source>Addon Information</source>
            <translation>Información del complemento</translation>
        </message>
        <message>
            <source>Wollen Sie das Addon wirklich entfernen?</source>
            <translation>¿Realmente desea quitar el complemento?</translation>
        </message>
        <message>
            <source>Addon entfernt</source>
            <translation>Complemento quitado</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich entfernt.</source>
            <translation>El complemento se quitó correctamente.</translation>
        </message>
        <message>
            <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
            <translation>Este cambio tendrá efecto en el próximo inicio del programa.</translation>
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
            <translation>Novedades</translation>
        </message>
        <message>
            <source>Update-Information</source>
            <translation>Información de actualización</translation>
        </message>
        <message>
            <source>Eine neue Version ist verfügbar</source>
            <translation>Hay una nueva versión disponible</translation>
        </message>
        <message>
            <source>Zum Download bitte den Link anklicken</source>
            <translation>Haga clic en el enlace para descargarla</translation>
        </message>
        <message>
            <source>Export nicht möglich</source>
            <translation>Exportación imposible</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht exportiert werden.</source>
            <translation>Los proyectos de ejemplo no se pueden exportar.</translation>
        </message>
        <message>
            <source>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</source>
            <translation>El plug-in de filtro no indicó ningún lugar para la imagen final. La imagen no se entregó.</translation>
        </message>
        <message>
            <source>Der Ordner des Originalbildes ist nicht bekannt.</source>
            <translation>No se conoce la carpeta de la imagen original.</translation>
        </message>
        <message>
            <source>Der Exportordner %1 kann nicht sicher verwendet werden.</source>
            <translation>La carpeta de exportación %1 no se puede usar de forma segura.</translation>
        </message>
        <message>
            <source>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</source>
            <translation>No se pudo escribir la imagen final. El plug-in de filtro aún no ha recibido ninguna imagen.</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Elegir una carpeta</translation>
        </message>
        <message>
            <source>Erstellt mit</source>
            <translation>Creado con</translation>
        </message>
        <message>
            <source>DARKframes auswählen</source>
            <translation>Elegir DARK frames</translation>
        </message>
        <message>
            <source>FLATframes auswählen</source>
            <translation>Elegir FLAT frames</translation>
        </message>
        <message>
            <source>LIGHTframes auswählen</source>
            <translation>Elegir LIGHT frames</translation>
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
            <translation>Guardar imagen apilada</translation>
        </message>
        <message>
            <source>Gestapeltes Bild einladen</source>
            <translation>Cargar imagen apilada</translation>
        </message>
        <message>
            <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
            <translation>¿Desea cargar la imagen apilada resultante?</translation>
        </message>
        <message>
            <source>ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht überschrieben</source>
            <translation>es un enlace simbólico o no es un archivo normal y no se sobrescribe</translation>
        </message>
        <message>
            <source>Stapelverarbeitung...</source>
            <translation>Procesamiento por lotes...</translation>
        </message>
        <message>
            <source>Stapelverarbeitung 32-Bit...</source>
            <translation>Procesamiento por lotes de 32 bits...</translation>
        </message>
        <message>
            <source>RAW-Anpassung...</source>
            <translation>Ajuste RAW...</translation>
        </message>
        <message>
            <source>Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:</source>
            <translation>El archivo de entrega no se puede leer o no indica ninguna imagen:</translation>
        </message>
        <message>
            <source>Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann nicht geladen werden.</source>
            <translation>El archivo de proyecto no indica una codificación válida de sus datos de imagen (SaveMode) y no se puede cargar.</translation>
        </message>
        <message>
            <source>Bild überschreiben?</source>
            <translation>¿Reemplazar la imagen?</translation>
        </message>
        <message>
            <source>Webseite öffnen</source>
            <translation>Abrir página web</translation>
        </message>
        <message>
            <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser eingerichtet?</source>
            <translation>No se pudo abrir la página %1. ¿Hay un navegador web configurado?</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
            <translation>No hay memoria suficiente para la imagen apilada</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für die Bildverrechnung</source>
            <translation>No hay memoria suficiente para combinar las imágenes</translation>
        </message>
        <message>
            <source>fehlt im Addon-Paket</source>
            <translation>falta en el paquete del complemento</translation>
        </message>
        <message>
            <source>keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)</source>
            <translation>no es un archivo normal (enlace, tubería o dispositivo)</translation>
        </message>
        <message>
            <source>liegt außerhalb des Addon-Pakets</source>
            <translation>está fuera del paquete del complemento</translation>
        </message>
        <message>
            <source>zu groß</source>
            <translation>demasiado grande</translation>
        </message>
        <message>
            <source>XML zu tief verschachtelt oder zu umfangreich</source>
            <translation>XML anidado a demasiada profundidad o demasiado grande</translation>
        </message>
        <message>
            <source>am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei</source>
            <translation>en su lugar en la carpeta de complementos hay un enlace o algo que no es un archivo normal</translation>
        </message>
        <message>
            <source>konnte nicht kopiert werden</source>
            <translation>no se pudo copiar</translation>
        </message>
        <message>
            <source>Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:</source>
            <translation>El complemento se importó, pero estos archivos no se incorporaron:</translation>
        </message>
        <message>
            <source>und %1 weitere</source>
            <translation>y %1 más</translation>
        </message>
        <message>
            <source>Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start nicht aktiviert.</source>
            <translation>No se pudo escribir la lista de archivos del complemento; el complemento no se activará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Farbprofil (ICC)</source>
            <translation>Perfil de color (ICC)</translation>
        </message>
        <message>
            <source>Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.</source>
            <translation>La imagen se ha guardado, pero sin estos metadatos del origen: %1.</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer Einstellung berechnet es neu.</source>
            <translation>Cálculo detenido: la imagen aún muestra el estado anterior. %1 o el siguiente cambio de un ajuste la vuelve a calcular.</translation>
        </message>
    </context>
    <context>
        <name>HDROperatorDockWidget</name>
        <message>
            <source>HDR Presets</source>
            <translation>Preajustes HDR</translation>
        </message>
        <message>
            <source>tooltip HDRPreset Groupbox</source>
            <translation>Elija cómo se fusionan las exposiciones en una imagen: cada preajuste fija el método de fusión y su ajuste fino.</translation>
        </message>
        <message>
            <source>tooltip HDRSmoothing Groupbox</source>
            <translation>Suavidad de la transición de la fusión entre exposiciones.</translation>
        </message>
        <message>
            <source>HDROperatorDockWidget keenframe</source>
            <translation>&lt;h3&gt;Algoritmos HDR&lt;/h3&gt;&lt;p&gt;Elija el método que fusiona la serie de exposiciones en una imagen. Los preajustes combinan un método con ajustes para transiciones nítidas o suaves.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Suavizado</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>suave</translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Exportar -&gt; Lightroom</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Exportar -&gt; Photoshop</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Exportar -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Terminar y devolver el resultado a Lightroom.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Terminar y devolver el resultado a Photoshop.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Terminar y devolver el resultado a Photoshop Elements.</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Cancelar la entrega y cerrar sin enviar un resultado.</translation>
        </message>
        <message>
            <source>HDR Methode</source>
            <translation>Método HDR</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Groupbox</source>
            <translation>Cómo se fusionan las exposiciones.</translation>
        </message>
        <message>
            <source>tooltip 32-Bit HDR</source>
            <translation>Fusión discreta (32 bits).</translation>
        </message>
        <message>
            <source>tooltip 64-Bit ultra HDR</source>
            <translation>Fusión integral (64 bits, ultra HDR).</translation>
        </message>
        <message>
            <source>Szenario</source>
            <translation>Escenario</translation>
        </message>
        <message>
            <source>Metrik: Tageslicht</source>
            <translation>Métrica: luz diurna</translation>
        </message>
        <message>
            <source>Metrik: Landschaft</source>
            <translation>Métrica: paisaje</translation>
        </message>
        <message>
            <source>Metrik: blaue Stunde</source>
            <translation>Métrica: hora azul</translation>
        </message>
        <message>
            <source>Metrik: Architektur</source>
            <translation>Métrica: arquitectura</translation>
        </message>
        <message>
            <source>Metrik: Innenraum</source>
            <translation>Métrica: interior</translation>
        </message>
        <message>
            <source>Metrik: Nachtaufnahme</source>
            <translation>Métrica: toma nocturna</translation>
        </message>
        <message>
            <source>Metrik: Innen &amp; Außen</source>
            <translation>Métrica: interior y exterior</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Metric Combobox</source>
            <translation>El tipo de escena para el que está ajustada la fusión integral.</translation>
        </message>
        <message>
            <source>Diskrete Fusion (standard)</source>
            <translation>Fusión discreta (estándar)</translation>
        </message>
        <message>
            <source>Integrale Fusion (Ultra HDR)</source>
            <translation>Fusión integral (ultra HDR)</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Combobox</source>
            <translation>El método de fusión.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Antifantasmas</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Elimina los fantasmas de lo que se movió entre las exposiciones.</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Usar MTB local</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Detectar el movimiento localmente, según el tipo de motivo.</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paisaje/cielo</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Calles/edificios</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Personas/animales</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Deportivos/fuego</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>El tipo de motivo que se movió.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Cuánto se mezcla la corrección de fantasmas.</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidez</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Con qué nitidez se distinguen las zonas en movimiento.</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>Las exposiciones son tomas de un panorama.</translation>
        </message>
        <message>
            <source>Tiefenkarte</source>
            <translation>Mapa de profundidad</translation>
        </message>
        <message>
            <source>Tiefenkarte invertieren</source>
            <translation>Invertir mapa de profundidad</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte invertieren checkbox</source>
            <translation>Intercambiar cerca y lejos en el mapa de profundidad.</translation>
        </message>
        <message>
            <source>Depthmap Glättung</source>
            <translation>Suavizado del mapa de profundidad</translation>
        </message>
        <message>
            <source>Tooltip Depthmap Smooth Slider</source>
            <translation>Cuánto se suaviza el mapa de profundidad.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Guardar mapa de profundidad</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte speichern button</source>
            <translation>Guardar el mapa de profundidad de la serie como imagen.</translation>
        </message>
        <message>
            <source>HDR-Dynamik</source>
            <translation>Dinámica HDR</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compresión</translation>
        </message>
        <message>
            <source>HDR Dynamik Slider Tooltip</source>
            <translation>Comprime o expande el rango dinámico de la imagen fusionada.</translation>
        </message>
        <message>
            <source>Hochkontrast</source>
            <translation>Contraste</translation>
        </message>
        <message>
            <source>Optimal</source>
            <translation>Óptima</translation>
        </message>
        <message>
            <source>Komprimiert</source>
            <translation>Comprimida</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Hochkontrast Button</source>
            <translation>Fijar la dinámica para alto contraste a partir de la imagen.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Optimal Button</source>
            <translation>Fijar una dinámica equilibrada a partir de la imagen.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Komprimiert Button</source>
            <translation>Fijar una dinámica comprimida a partir de la imagen.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik Label Tooltip</source>
            <translation>La curva tonal que aplica el ajuste de dinámica.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik anzeige</source>
            <translation>El rango dinámico de la imagen fusionada.</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur aktivieren?</source>
            <translation>¿Activar el antifantasmas automático?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
            <translation>¿Eliminar de verdad los pesos actuales y activar el antifantasmas automático?</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur deaktivieren?</source>
            <translation>¿Desactivar el antifantasmas automático?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
            <translation>¿Eliminar de verdad los pesos actuales y desactivar el antifantasmas?</translation>
        </message>
        <message>
            <source>HDR-Dynamik Optimierung</source>
            <translation>Optimización de la dinámica HDR</translation>
        </message>
        <message>
            <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
            <translation>Se recomienda optimizar la dinámica HDR en modo de vista previa. ¿Activarlo por ahora?</translation>
        </message>
        <message>
            <source>Dynamik: nur im Vollbild-Modus</source>
            <translation>Dinámica: solo a tamaño completo</translation>
        </message>
        <message>
            <source>Dynamik:</source>
            <translation>Dinámica:</translation>
        </message>
        <message>
            <source>individuell</source>
            <translation>personalizado</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>sehr weich</source>
            <translation>muy suave</translation>
        </message>
        <message>
            <source>HDR Preset Durchschintt</source>
            <translation>Promedio</translation>
        </message>
        <message>
            <source>HDR Preset Entropie scharf</source>
            <translation>Entropía nítida</translation>
        </message>
        <message>
            <source>HDR Preset Entropie normal</source>
            <translation>Entropía normal</translation>
        </message>
        <message>
            <source>HDR Preset Entropie weich</source>
            <translation>Entropía suave</translation>
        </message>
        <message>
            <source>HDR Preset Entropie sehr weich</source>
            <translation>Entropía muy suave</translation>
        </message>
        <message>
            <source>HDR Preset LumDist scharf</source>
            <translation>Distancia de luminancia nítida</translation>
        </message>
        <message>
            <source>HDR Preset LumDist normal</source>
            <translation>Distancia de luminancia normal</translation>
        </message>
        <message>
            <source>HDR Preset LumDist weich</source>
            <translation>Distancia de luminancia suave</translation>
        </message>
        <message>
            <source>HDR Preset LumDist sehr weich</source>
            <translation>Distancia de luminancia muy suave</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix scharf</source>
            <translation>Mezcla de color nítida</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix weich</source>
            <translation>Mezcla de color suave</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix sehr weich</source>
            <translation>Mezcla de color muy suave</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr scharf</source>
            <translation>Entropía de luminancia nítida</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr weich</source>
            <translation>Entropía de luminancia suave</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr sehr weich</source>
            <translation>Entropía de luminancia muy suave</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB scharf</source>
            <translation>Luminancia RGB nítida</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB weich</source>
            <translation>Luminancia RGB suave</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB sehr weich</source>
            <translation>Luminancia RGB muy suave</translation>
        </message>
        <message>
            <source>HDR Preset linLum scharf</source>
            <translation>Luminancia lineal nítida</translation>
        </message>
        <message>
            <source>HDR Preset linLum weich</source>
            <translation>Luminancia lineal suave</translation>
        </message>
        <message>
            <source>HDR Preset linLum sehr weich</source>
            <translation>Luminancia lineal muy suave</translation>
        </message>
        <message>
            <source>HDR Preset logLum scharf</source>
            <translation>Luminancia log nítida</translation>
        </message>
        <message>
            <source>HDR Preset logLum weich</source>
            <translation>Luminancia log suave</translation>
        </message>
        <message>
            <source>HDR Preset logLum sehr weich</source>
            <translation>Luminancia log muy suave</translation>
        </message>
        <message>
            <source>HDR Preset quadLum scharf</source>
            <translation>Luminancia cuadrática nítida</translation>
        </message>
        <message>
            <source>HDR Preset quadLum weich</source>
            <translation>Luminancia cuadrática suave</translation>
        </message>
        <message>
            <source>HDR Preset quadLum sehr weich</source>
            <translation>Luminancia cuadrática muy suave</translation>
        </message>
        <message>
            <source>HDR Preset Sat scharf</source>
            <translation>Saturación nítida</translation>
        </message>
        <message>
            <source>HDR Preset Sat weich</source>
            <translation>Saturación suave</translation>
        </message>
        <message>
            <source>HDR Preset Sat sehr weich</source>
            <translation>Saturación muy suave</translation>
        </message>
        <message>
            <source>HDR Preset absDist scharf</source>
            <translation>Distancia absoluta nítida</translation>
        </message>
        <message>
            <source>HDR Preset absDist normal</source>
            <translation>Distancia absoluta normal</translation>
        </message>
        <message>
            <source>HDR Preset absDist weich</source>
            <translation>Distancia absoluta suave</translation>
        </message>
        <message>
            <source>HDR Preset absDist sehr weich</source>
            <translation>Distancia absoluta muy suave</translation>
        </message>
        <message>
            <source>HDR Preset Detail scharf</source>
            <translation>Detalle nítido</translation>
        </message>
        <message>
            <source>HDR Preset Detail weich</source>
            <translation>Detalle suave</translation>
        </message>
        <message>
            <source>HDR Preset Detail sehr weich</source>
            <translation>Detalle muy suave</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail scharf</source>
            <translation>Detalle RGB nítido</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail weich</source>
            <translation>Detalle RGB suave</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail sehr weich</source>
            <translation>Detalle RGB muy suave</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist scharf</source>
            <translation>Distancia absoluta RGB nítida</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist normal</source>
            <translation>Distancia absoluta RGB normal</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist weich</source>
            <translation>Distancia absoluta RGB suave</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist sehr weich</source>
            <translation>Distancia absoluta RGB muy suave</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie scharf</source>
            <translation>Entropía máxima nítida</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie normal</source>
            <translation>Entropía máxima normal</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie weich</source>
            <translation>Entropía máxima suave</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie sehr weich</source>
            <translation>Entropía máxima muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE scharf</source>
            <translation>Apilado de enfoque MSE nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE weich</source>
            <translation>Apilado de enfoque MSE suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE sehr weich</source>
            <translation>Apilado de enfoque MSE muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE scharf</source>
            <translation>Apilado de enfoque MCE nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE weich</source>
            <translation>Apilado de enfoque MCE suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE sehr weich</source>
            <translation>Apilado de enfoque MCE muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE scharf</source>
            <translation>Apilado de enfoque PMSE nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE weich</source>
            <translation>Apilado de enfoque PMSE suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE sehr weich</source>
            <translation>Apilado de enfoque PMSE muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE scharf</source>
            <translation>Apilado de enfoque PMCE nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE weich</source>
            <translation>Apilado de enfoque PMCE suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE sehr weich</source>
            <translation>Apilado de enfoque PMCE muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB scharf</source>
            <translation>Apilado de enfoque RGB nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB weich</source>
            <translation>Apilado de enfoque RGB suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB sehr weich</source>
            <translation>Apilado de enfoque RGB muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar scharf</source>
            <translation>Apilado de enfoque varianza nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar weich</source>
            <translation>Apilado de enfoque varianza suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar sehr weich</source>
            <translation>Apilado de enfoque varianza muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin scharf</source>
            <translation>Apilado de enfoque lineal nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin weich</source>
            <translation>Apilado de enfoque lineal suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin sehr weich</source>
            <translation>Apilado de enfoque lineal muy suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum scharf</source>
            <translation>Apilado de enfoque luminancia nítido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum weich</source>
            <translation>Apilado de enfoque luminancia suave</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum sehr weich</source>
            <translation>Apilado de enfoque luminancia muy suave</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian scharf</source>
            <translation>Quitar detalle (mediana) nítido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian normal</source>
            <translation>Quitar detalle (mediana) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian weich</source>
            <translation>Quitar detalle (mediana) suave</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM scharf</source>
            <translation>Revelar detalle (luminancia) nítido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM normal</source>
            <translation>Revelar detalle (luminancia) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM weich</source>
            <translation>Revelar detalle (luminancia) suave</translation>
        </message>
    </context>
    <context>
        <name>HDROperators.xml</name>
        <message>
            <source>Durchschnitt</source>
            <translation>Promedio</translation>
        </message>
        <message>
            <source>Entropie</source>
            <translation>Entropía</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radio</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Halo-Anpassung</source>
            <translation>Ajuste de halos</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>ligero</translation>
        </message>
        <message>
            <source>Entrauschung</source>
            <translation>Reducción de ruido</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>suave</translation>
        </message>
        <message>
            <source>Nacht-Tag</source>
            <translation>Noche-día</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Noche</translation>
        </message>
        <message>
            <source>Tag</source>
            <translation>Día</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Suavizado</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>duro</translation>
        </message>
        <message>
            <source>tooltip Radius</source>
            <translation>Alcance de la fusión alrededor de cada píxel.</translation>
        </message>
        <message>
            <source>tooltip Halo Anpassung</source>
            <translation>Reduce los halos a lo largo de bordes fuertes.</translation>
        </message>
        <message>
            <source>tooltip Entrauschung</source>
            <translation>Cuánto ruido de las exposiciones oscuras se suprime.</translation>
        </message>
        <message>
            <source>tooltip Nacht-Tag</source>
            <translation>Desplaza la ponderación hacia las exposiciones oscuras o claras.</translation>
        </message>
        <message>
            <source>tooltip Glättung</source>
            <translation>Suavidad con que cambian los pesos en la imagen.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDRaverage</source>
            <translation>Promedio: cada exposición cuenta según su peso; sereno y natural.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelFastHDRentropy</source>
            <translation>Entropía: cada zona toma la exposición con más detalle; nítido y contrastado.</translation>
        </message>
    </context>
    <context>
        <name>HDROptionsWindow</name>
        <message>
            <source>Qualität</source>
            <translation>Calidad</translation>
        </message>
        <message>
            <source>Warnung CalcOptions</source>
            <translation>Estos ajustes cambian todos los cálculos. Los valores altos tardan notablemente más.</translation>
        </message>
        <message>
            <source>Berechnungsqualität</source>
            <translation>Calidad de cálculo</translation>
        </message>
        <message>
            <source>minimal</source>
            <translation>mínima</translation>
        </message>
        <message>
            <source>maximal</source>
            <translation>máxima</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>m_pQualitySlider</source>
            <translation>Calidad del cálculo: los valores altos muestrean más puntos y tardan más.</translation>
        </message>
        <message>
            <source>Superquadrik</source>
            <translation>Supercuádrica</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>m_pSuperquadricSlider</source>
            <translation>Forma del área de muestreo, del rombo al cuadrado.</translation>
        </message>
        <message>
            <source>m_pQualityLabel</source>
            <translation>Área de muestreo de la calidad y forma actuales.</translation>
        </message>
        <message>
            <source>Abtastrate</source>
            <translation>Muestreo</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>ultra</source>
            <translation>ultra</translation>
        </message>
        <message>
            <source>extrem</source>
            <translation>extremo</translation>
        </message>
        <message>
            <source>ultimativ</source>
            <translation>máximo</translation>
        </message>
        <message>
            <source>Tooltip Abtastrate low</source>
            <translation>Densidad del muestreo: las densidades altas dan resultados más finos y tardan más.</translation>
        </message>
        <message>
            <source>HDR Optionen</source>
            <translation>Opciones HDR</translation>
        </message>
        <message>
            <source>Glättungsmodus</source>
            <translation>Modo de suavizado</translation>
        </message>
        <message>
            <source>Linear</source>
            <translation>Lineal</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>Bilineal</translation>
        </message>
        <message>
            <source>Trilinear</source>
            <translation>Trilineal</translation>
        </message>
        <message>
            <source>Quadlinear</source>
            <translation>Cuadrilineal</translation>
        </message>
        <message>
            <source>m_pBlurModeComboBox</source>
            <translation>Cómo se suaviza la imagen fusionada entre sus puntos de muestreo.</translation>
        </message>
        <message>
            <source>Belichtungskurve</source>
            <translation>Curva de exposición</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>oscuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>claro</translation>
        </message>
        <message>
            <source>m_pOptimizeSlider</source>
            <translation>Curva de luminosidad de la imagen fusionada: a la izquierda más oscura, a la derecha más clara.</translation>
        </message>
        <message>
            <source>m_pOptimizeLabel</source>
            <translation>La curva de exposición del ajuste actual.</translation>
        </message>
        <message>
            <source>Tonemapping Optionen</source>
            <translation>Opciones de mapeo tonal</translation>
        </message>
        <message>
            <source>Iterationen</source>
            <translation>Iteraciones</translation>
        </message>
        <message>
            <source>keine</source>
            <translation>ninguna</translation>
        </message>
        <message>
            <source>Tooltip Options m_pTM3dRSlider</source>
            <translation>Número de pasadas de enfoque 3D tras un operador de mapeo tonal.</translation>
        </message>
        <message>
            <source>Luminanzkonvertierung</source>
            <translation>Conversión de luminancia</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Preajustes</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Usuario</translation>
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
            <translation>Pesos del rojo, el verde y el azul en la luminosidad de un píxel.</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rojo</translation>
        </message>
        <message>
            <source>m_pLuminanceRSlider</source>
            <translation>Proporción de rojo en la luminosidad.</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Verde</translation>
        </message>
        <message>
            <source>m_pLuminanceGSlider</source>
            <translation>Proporción de verde en la luminosidad.</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Azul</translation>
        </message>
        <message>
            <source>m_pLuminanceBSlider</source>
            <translation>Proporción de azul en la luminosidad.</translation>
        </message>
        <message>
            <source>m_pLuminanceColorLabel</source>
            <translation>Todos los colores del círculo cromático.</translation>
        </message>
        <message>
            <source>m_pLuminanceGrayLabel</source>
            <translation>El círculo cromático como luminosidad con los pesos actuales.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 5</source>
            <translation>Atención: el nivel de muestreo 5 hace muy lento cada cálculo.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 6</source>
            <translation>Atención: el nivel de muestreo 6 hace extremadamente lento cada cálculo.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Einstellungen</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>Bildbearbeiter</source>
            <translation>Editor de fotos</translation>
        </message>
        <message>
            <source>Bildbearbeiter CS6</source>
            <translation>Editor de fotos CS6</translation>
        </message>
        <message>
            <source>Bildbearbeiter LR4</source>
            <translation>Editor de fotos LR4</translation>
        </message>
        <message>
            <source>Bildbearbeiter ELE11</source>
            <translation>Editor de fotos ELE11</translation>
        </message>
        <message>
            <source>Programm</source>
            <translation>Programa</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exportar</translation>
        </message>
        <message>
            <source>Speicherformate</source>
            <translation>Formatos de archivo</translation>
        </message>
        <message>
            <source>Automatiken</source>
            <translation>Automatismos</translation>
        </message>
        <message>
            <source>Standardpfade</source>
            <translation>Carpetas predeterminadas</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Proyectos</translation>
        </message>
        <message>
            <source>Belichtungsreihen</source>
            <translation>Serie de exposiciones</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Imágenes individuales</translation>
        </message>
        <message>
            <source>Ergebnisbilder</source>
            <translation>Imágenes finales</translation>
        </message>
        <message>
            <source>PATH_PROJECTS</source>
            <translation>Carpeta en la que primero se abren y guardan los archivos de proyecto.</translation>
        </message>
        <message>
            <source>PATH_SERIES</source>
            <translation>Carpeta en la que primero se buscan las series de exposiciones.</translation>
        </message>
        <message>
            <source>PATH_SINGLE</source>
            <translation>Carpeta en la que primero se abren las imágenes.</translation>
        </message>
        <message>
            <source>PATH_RESULTS</source>
            <translation>Carpeta en la que primero se guardan imágenes finales, vídeos y exportaciones.</translation>
        </message>
        <message>
            <source>PATH_PRESETS</source>
            <translation>Carpeta para importar y exportar preajustes y curvas.</translation>
        </message>
        <message>
            <source>Pfad auswählen</source>
            <translation>Elegir carpeta</translation>
        </message>
        <message>
            <source>Gamma Optionen</source>
            <translation>Opciones de gamma</translation>
        </message>
        <message>
            <source>HDR Gamma-Wert</source>
            <translation>Gamma HDR</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma Wert</source>
            <translation>Gamma aplicada al guardar una imagen en un formato de coma flotante.</translation>
        </message>
        <message>
            <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
            <translation>Solo se usa en formatos de coma flotante.</translation>
        </message>
        <message>
            <source>HDR-Gamma in der Bildanzeige</source>
            <translation>Gamma HDR en la visualización</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma View</source>
            <translation>Muestra la imagen con la gamma HDR aplicada.</translation>
        </message>
        <message>
            <source>Sprache</source>
            <translation>Idioma</translation>
        </message>
        <message>
            <source>Anzeigesprache</source>
            <translation>Idioma de la interfaz</translation>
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
            <translation>Tiene efecto tras reiniciar el programa.</translation>
        </message>
        <message>
            <source>GPU Beschleunigung</source>
            <translation>Aceleración por GPU</translation>
        </message>
        <message>
            <source>OpenCL verwenden</source>
            <translation>Usar OpenCL</translation>
        </message>
        <message>
            <source>OpenCL aktivieren/deaktivieren</source>
            <translation>Activa o desactiva el cálculo en la tarjeta gráfica (OpenCL).</translation>
        </message>
        <message>
            <source>OpenCL nicht verfügbar</source>
            <translation>OpenCL no disponible</translation>
        </message>
        <message>
            <source>Groupbox ToolTips</source>
            <translation>Sugerencias</translation>
        </message>
        <message>
            <source>Tooltips aktivieren</source>
            <translation>Mostrar sugerencias</translation>
        </message>
        <message>
            <source>ToolTips aktivieren/deaktivieren</source>
            <translation>Muestra u oculta estas explicaciones sobre los controles.</translation>
        </message>
        <message>
            <source>Fortschrittsanzeige</source>
            <translation>Indicador de progreso</translation>
        </message>
        <message>
            <source>Fortschrittsbalken:</source>
            <translation>Barra de progreso:</translation>
        </message>
        <message>
            <source>tooltip ProgressBar ComboBox</source>
            <translation>Cuándo aparece la ventana de progreso de un cálculo largo.</translation>
        </message>
        <message>
            <source>ProgressBar Nie</source>
            <translation>Nunca</translation>
        </message>
        <message>
            <source>ProgressBar nach 1/2 Sekunden</source>
            <translation>Tras medio segundo</translation>
        </message>
        <message>
            <source>ProgressBar nach 1 Sekunden</source>
            <translation>Tras un segundo</translation>
        </message>
        <message>
            <source>ProgressBar Immer</source>
            <translation>Siempre</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compresión</translation>
        </message>
        <message>
            <source>Stufe</source>
            <translation>Nivel</translation>
        </message>
        <message>
            <source>aus</source>
            <translation>desactivado</translation>
        </message>
        <message>
            <source>Tooltip Projektkompression</source>
            <translation>Compresión de los datos en proyectos y puntos de deshacer: los niveles altos dan archivos más pequeños y tardan más.</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Deshacer</translation>
        </message>
        <message>
            <source>Undo-Speicherung</source>
            <translation>Almacenamiento de deshacer</translation>
        </message>
        <message>
            <source>Undo Stufen in Projekten speichern</source>
            <translation>Guardar niveles de deshacer en los proyectos</translation>
        </message>
        <message>
            <source>Tooltip Undo in Projekten speichern</source>
            <translation>Conserva los niveles de deshacer al guardar un proyecto.</translation>
        </message>
        <message>
            <source>maximale Undo-Stufen</source>
            <translation>Niveles máximos de deshacer</translation>
        </message>
        <message>
            <source>beliebig</source>
            <translation>ilimitados</translation>
        </message>
        <message>
            <source>tooltip m_pUndoMaxAmount</source>
            <translation>Cuántos puntos de deshacer se conservan como máximo.</translation>
        </message>
        <message>
            <source>minimal freier Speicherplatz</source>
            <translation>Espacio libre mínimo en disco</translation>
        </message>
        <message>
            <source> GB</source>
            <translation> GB</translation>
        </message>
        <message>
            <source>Tooltip UndoSafetySpeicherplatz</source>
            <translation>Los puntos de deshacer solo se escriben mientras quede libre al menos este espacio en disco.</translation>
        </message>
        <message>
            <source>Groupbox Previewgröße</source>
            <translation>Tamaño de vista previa</translation>
        </message>
        <message>
            <source>Previewgröße</source>
            <translation>Tamaño de vista previa</translation>
        </message>
        <message>
            <source>1:1 Pixel</source>
            <translation>Píxeles 1:1</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>rápido</translation>
        </message>
        <message>
            <source>Tooltip 1:1 Pixel</source>
            <translation>Calcula la vista previa al tamaño completo de la imagen.</translation>
        </message>
        <message>
            <source>Tooltip Schnell</source>
            <translation>Calcula la vista previa a tamaño reducido, para mayor rapidez.</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapíxeles</translation>
        </message>
        <message>
            <source>Tooltip HDR Preview Size</source>
            <translation>Tamaño de la imagen de vista previa en megapíxeles.</translation>
        </message>
        <message>
            <source>Externe Programme</source>
            <translation>Programas externos</translation>
        </message>
        <message>
            <source>Exportformat:</source>
            <translation>Formato de exportación:</translation>
        </message>
        <message>
            <source>TIF 8-Bit (*.tif)</source>
            <translation>TIF 8 bits (.tif)</translation>
        </message>
        <message>
            <source>Jpeg 8-Bit (*.jpg)</source>
            <translation>JPEG 8 bits (.jpg)</translation>
        </message>
        <message>
            <source>TIFF 16-Bit (*.tiff)</source>
            <translation>TIFF 16 bits (.tiff)</translation>
        </message>
        <message>
            <source>tooltip Exportformat</source>
            <translation>Formato de archivo de las imágenes entregadas a otro programa.</translation>
        </message>
        <message>
            <source>Exportdateien im Originalpfad speichern</source>
            <translation>Guardar las exportaciones en la carpeta original</translation>
        </message>
        <message>
            <source>Tooltip im Originalpfad speichern</source>
            <translation>Escribe las imágenes exportadas junto a la imagen de origen, con el prefijo y el sufijo de abajo.</translation>
        </message>
        <message>
            <source>Datei-Prefix:</source>
            <translation>Prefijo del archivo:</translation>
        </message>
        <message>
            <source>Prefix eingeben</source>
            <translation>Texto antepuesto al nombre del archivo. Solo letras, cifras, espacios y - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Datei-Suffix:</source>
            <translation>Sufijo del archivo:</translation>
        </message>
        <message>
            <source>Suffix eingeben</source>
            <translation>Texto añadido tras el nombre del archivo. Solo letras, cifras, espacios y - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Suffix Extend on FileExist</source>
            <translation>Nombre de archivo resultante. Si el archivo ya existe, se añade un número.</translation>
        </message>
        <message>
            <source>EXTERNAL_EDITOR</source>
            <translation>Archivo del programa editor de imágenes al que se envían las imágenes.</translation>
        </message>
        <message>
            <source>Programm auswählen</source>
            <translation>Elegir programa</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>kleine Datei</source>
            <translation>archivo pequeño</translation>
        </message>
        <message>
            <source>Tooltip jpg qualität</source>
            <translation>Calidad de los archivos JPEG guardados: los valores bajos dan archivos más pequeños.</translation>
        </message>
        <message>
            <source>Optimiertes Jpeg</source>
            <translation>JPEG optimizado</translation>
        </message>
        <message>
            <source>Tooltip Jpeg optimize</source>
            <translation>Optimiza las tablas de codificación para archivos algo más pequeños.</translation>
        </message>
        <message>
            <source>Progressive Jpeg speichern</source>
            <translation>Guardar JPEG progresivo</translation>
        </message>
        <message>
            <source>Tooltip Jpeg progressive</source>
            <translation>Guarda archivos JPEG que se muestran en varias pasadas al cargarse.</translation>
        </message>
        <message>
            <source>Tiff</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>nicht komprimiert</source>
            <translation>sin comprimir</translation>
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
            <translation>Compresión sin pérdida de los archivos TIFF guardados.</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>png compress schnell</source>
            <translation>rápido</translation>
        </message>
        <message>
            <source>png compress normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>png compress maximal</source>
            <translation>máxima</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Png Compression Type</source>
            <translation>Compresión sin pérdida de los archivos PNG: los niveles fuertes tardan más.</translation>
        </message>
        <message>
            <source>Interlaced</source>
            <translation>Entrelazado</translation>
        </message>
        <message>
            <source>Tooltip png interlace</source>
            <translation>Guarda archivos PNG que se muestran en varias pasadas al cargarse.</translation>
        </message>
        <message>
            <source>Primäre Anzeige</source>
            <translation>Visualización principal</translation>
        </message>
        <message>
            <source>Erste Bildanzeige:</source>
            <translation>Primera visualización:</translation>
        </message>
        <message>
            <source>HDR-Bild</source>
            <translation>Imagen HDR</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Mapeo tonal / posprocesado</translation>
        </message>
        <message>
            <source>Tooltip AutoFirstImage ComboBox</source>
            <translation>Qué imagen se muestra primero tras la carga.</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen</source>
            <translation>Preguntas de seguridad</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen immer anzeigen</source>
            <translation>Preguntar siempre antes de comandos destructivos</translation>
        </message>
        <message>
            <source>Tooltip Sicherheitsabfragen CheckBox</source>
            <translation>Pide confirmación antes de eliminar o restablecer algo.</translation>
        </message>
        <message>
            <source>automatische Undo-Punkte</source>
            <translation>Puntos de deshacer automáticos</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
            <translation>Punto de deshacer automático antes del revelado RAW</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoRAW CheckBox</source>
            <translation>Fija un punto de deshacer antes de abrir el revelado RAW.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
            <translation>Punto de deshacer automático antes del pincel HDR</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoHDRpaint CheckBox</source>
            <translation>Fija un punto de deshacer antes de abrir el pincel HDR.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
            <translation>Punto de deshacer automático antes de corregir defectos del sensor</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoStencil CheckBox</source>
            <translation>Fija un punto de deshacer antes de abrir la corrección de arañazos y defectos del sensor.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
            <translation>Punto de deshacer automático antes de la pintura selectiva</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
            <translation>Fija un punto de deshacer antes de empezar la pintura selectiva.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparación de la imagen</translation>
        </message>
        <message>
            <source>Bildvorbereitung bei Import anzeigen</source>
            <translation>Mostrar la preparación de la imagen al importar</translation>
        </message>
        <message>
            <source>Tooltip BildvorbereitungImport CheckBox</source>
            <translation>Muestra el revelado RAW antes de cargar las imágenes de la línea de comandos.</translation>
        </message>
        <message>
            <source>Bildspeicherung</source>
            <translation>Guardado de imágenes</translation>
        </message>
        <message>
            <source>Beim Speichern CropWindow anzeigen</source>
            <translation>Mostrar la ventana de recorte al guardar</translation>
        </message>
        <message>
            <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
            <translation>Permite recortar la imagen y añadir un pie de foto antes de guardarla.</translation>
        </message>
        <message>
            <source>Bilddatenbrowser / Stapelverarbeitung</source>
            <translation>Explorador de imágenes / procesamiento por lotes</translation>
        </message>
        <message>
            <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
            <translation>Iniciar el explorador de imágenes con la última carpeta usada</translation>
        </message>
        <message>
            <source>Tooltip BatchAutoLoad CheckBox</source>
            <translation>Carga la última carpeta usada al abrir el explorador de imágenes.</translation>
        </message>
        <message>
            <source>im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren</source>
            <translation>Activar 'incluir subcarpetas' en el explorador de imágenes / procesamiento por lotes</translation>
        </message>
        <message>
            <source>Tooltip BatchRecursive CheckBox</source>
            <translation>El explorador de imágenes y el procesamiento por lotes también leen las subcarpetas.</translation>
        </message>
        <message>
            <source>Einstellungen auf Standardwerte zurücksetzen</source>
            <translation>Restablece los ajustes de esta página a sus valores predeterminados.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Einstellungen Bestätigen</source>
            <translation>Aplica los ajustes y cierra la ventana.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Einstellungen Abbrechen</source>
            <translation>Cierra la ventana y restaura los ajustes guardados.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>Einstellungen Übernehmen</source>
            <translation>Aplica los ajustes y mantiene la ventana abierta.</translation>
        </message>
        <message>
            <source>HDROptionsWindow Fileformat</source>
            <translation>&lt;h3&gt;Formatos de archivo&lt;/h3&gt;&lt;p&gt;La calidad &lt;b&gt;JPEG&lt;/b&gt; equilibra tamaño del archivo y detalle; los archivos optimizados y progresivos son algo más pequeños y se muestran por pasadas al cargarse.&lt;/p&gt;&lt;p&gt;La compresión &lt;b&gt;TIFF&lt;/b&gt; y &lt;b&gt;PNG&lt;/b&gt; es sin pérdida: solo cambia el tamaño del archivo y el tiempo de guardado.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Automatics</source>
            <translation>&lt;h3&gt;Automatismos&lt;/h3&gt;&lt;p&gt;Las &lt;b&gt;preguntas de seguridad&lt;/b&gt; protegen contra borrados o restablecimientos por error. Los &lt;b&gt;puntos de deshacer automáticos&lt;/b&gt; se fijan antes de las herramientas que cambian la imagen directamente.&lt;/p&gt;&lt;p&gt;La &lt;b&gt;preparación de la imagen&lt;/b&gt; y la &lt;b&gt;ventana de recorte&lt;/b&gt; pueden mostrarse automáticamente al importar y al guardar, y el &lt;b&gt;explorador de imágenes&lt;/b&gt; puede empezar con la última carpeta usada.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Programm keenframe</source>
            <translation>&lt;h3&gt;Ajustes&lt;/h3&gt;&lt;p&gt;Las &lt;b&gt;carpetas predeterminadas&lt;/b&gt; son donde se abren primero los selectores de archivos. El &lt;b&gt;idioma de la interfaz&lt;/b&gt; se usa desde el próximo inicio del programa.&lt;/p&gt;&lt;p&gt;Con la &lt;b&gt;aceleración por GPU&lt;/b&gt;, los operadores que la admiten se ejecutan en la tarjeta gráfica mediante OpenCL; sin ella, cada cálculo usa todos los núcleos del procesador.&lt;/p&gt;&lt;p&gt;El &lt;b&gt;indicador de progreso&lt;/b&gt; decide cuándo aparece la ventana de progreso de un cálculo largo.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow ToolTips</source>
            <translation>&lt;p&gt;Las &lt;b&gt;sugerencias&lt;/b&gt; explican cada control cuando el ratón se detiene sobre él.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Compression</source>
            <translation>&lt;p&gt;La &lt;b&gt;compresión&lt;/b&gt; de los proyectos reduce los archivos de proyecto y los puntos de deshacer; los niveles altos tardan más en guardar.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Undo</source>
            <translation>&lt;p&gt;Los niveles de &lt;b&gt;deshacer&lt;/b&gt; pueden guardarse con un proyecto. El programa conserva como máximo el número elegido de puntos de deshacer, y solo mientras quede libre el espacio en disco elegido.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Messagebox Erfordert einen Neustart des Programms.</source>
            <translation>El nuevo idioma se usará tras reiniciar el programa.</translation>
        </message>
        <message>
            <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
            <translation>Desactivar las preguntas de seguridad es peligroso.</translation>
        </message>
        <message>
            <source>Dateiname</source>
            <translation>nombredearchivo</translation>
        </message>
        <message>
            <source>Unzulässiger Export exe Pfad gefunden</source>
            <translation>Este programa no puede ser su propio editor externo; la entrada se ha eliminado.</translation>
        </message>
        <message>
            <source>Alle Dateien (*)</source>
            <translation>Todos los archivos (*)</translation>
        </message>
    </context>
    <context>
        <name>HDRPanoramaView</name>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visor de panoramas</translation>
        </message>
        <message>
            <source>Panorama Reset</source>
            <translation>Restablecer</translation>
        </message>
        <message>
            <source>tooltip Panoramaview reset</source>
            <translation>Volver a la vista inicial</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseVertikalInvert</source>
            <translation>Invertir la dirección vertical del ratón</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseHorizontalInvert</source>
            <translation>Invertir la dirección horizontal del ratón</translation>
        </message>
        <message>
            <source>Panorama Automatic</source>
            <translation>Automático</translation>
        </message>
        <message>
            <source>tooltip Panoramaview automatic</source>
            <translation>Dejar que la vista recorra el panorama sola</translation>
        </message>
        <message>
            <source>Panorama Exit</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>tooltip Panoramaview verlassen</source>
            <translation>Cerrar el visor de panoramas</translation>
        </message>
    </context>
    <context>
        <name>HDRPositionPicker</name>
        <message>
            <source>eSplGradation custom</source>
            <translation>Personalizado</translation>
        </message>
        <message>
            <source>eSplGradation linear</source>
            <translation>Lineal</translation>
        </message>
        <message>
            <source>eSplGradation over exposed</source>
            <translation>Sobreexpuesto</translation>
        </message>
        <message>
            <source>eSplGradation under exposed</source>
            <translation>Subexpuesto</translation>
        </message>
        <message>
            <source>eSplGradation compress</source>
            <translation>Comprimir</translation>
        </message>
        <message>
            <source>eSplGradation expand</source>
            <translation>Expandir</translation>
        </message>
        <message>
            <source>eSplGradation compress intense</source>
            <translation>Comprimir mucho</translation>
        </message>
        <message>
            <source>eSplGradation overexpand</source>
            <translation>Sobreexpandir</translation>
        </message>
        <message>
            <source>eSplGradation bright light</source>
            <translation>Luz brillante</translation>
        </message>
        <message>
            <source>eSplGradation deep shadow</source>
            <translation>Sombra profunda</translation>
        </message>
        <message>
            <source>eSplGradation Artwork</source>
            <translation>Artístico</translation>
        </message>
        <message>
            <source>eSplGradation inverted</source>
            <translation>Invertido</translation>
        </message>
        <message>
            <source>eSplEffect custom</source>
            <translation>Personalizado</translation>
        </message>
        <message>
            <source>eSplEffect flat</source>
            <translation>Plano</translation>
        </message>
        <message>
            <source>eSplEffect lights</source>
            <translation>Luces</translation>
        </message>
        <message>
            <source>eSplEffect midtones</source>
            <translation>Medios tonos</translation>
        </message>
        <message>
            <source>eSplEffect shadows</source>
            <translation>Sombras</translation>
        </message>
        <message>
            <source>eSplEffect extremes</source>
            <translation>Extremos</translation>
        </message>
        <message>
            <source>eSplEffect constant low</source>
            <translation>Ascendente</translation>
        </message>
        <message>
            <source>eSplEffect cut extremes</source>
            <translation>Cortar extremos</translation>
        </message>
        <message>
            <source>eSplEffect protect light</source>
            <translation>Proteger luces</translation>
        </message>
        <message>
            <source>eSplEffect protect shadow</source>
            <translation>Proteger sombras</translation>
        </message>
        <message>
            <source>eSplEffect protect light&amp;shadow</source>
            <translation>Proteger luces y sombras</translation>
        </message>
        <message>
            <source>eSplEffect centered</source>
            <translation>Centrado</translation>
        </message>
        <message>
            <source>Pipette</source>
            <translation>Tomar un color de la imagen</translation>
        </message>
        <message>
            <source>tooltip Position Picker Position Pick Button</source>
            <translation>Elegir la posición con un clic en la imagen</translation>
        </message>
        <message>
            <source>tooltip SplineToClipboard</source>
            <translation>Copiar la curva al portapapeles de curvas</translation>
        </message>
        <message>
            <source>tooltip SplineFromClipboard</source>
            <translation>Pegar la curva del portapapeles de curvas</translation>
        </message>
        <message>
            <source>tooltip SaveSpline</source>
            <translation>Guardar la curva en un archivo</translation>
        </message>
        <message>
            <source>tooltip LoadSpline</source>
            <translation>Cargar una curva desde un archivo</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessListWidget</name>
        <message>
            <source>m_pFilterAllAct</source>
            <translation>Mostrar todas las categorías</translation>
        </message>
        <message>
            <source>m_pFilterEnhanceAct</source>
            <translation>Filtros de bordes</translation>
        </message>
        <message>
            <source>m_pFilterGeometryAct</source>
            <translation>Filtros de geometría</translation>
        </message>
        <message>
            <source>m_pFilterExposureAct</source>
            <translation>Filtros de exposición</translation>
        </message>
        <message>
            <source>m_pFilterColorizeAct</source>
            <translation>Filtros de color</translation>
        </message>
        <message>
            <source>m_pFilterSmoothAct</source>
            <translation>Filtros de suavizado</translation>
        </message>
        <message>
            <source>m_pFilterArtisticAct</source>
            <translation>Filtros artísticos</translation>
        </message>
        <message>
            <source>m_pFilterMaskAct</source>
            <translation>Filtros de máscara</translation>
        </message>
        <message>
            <source>m_pFilterPanoramaAct</source>
            <translation>Solo filtros de panorama</translation>
        </message>
        <message>
            <source>m_pFilterNoneAct</source>
            <translation>Ocultar todas las categorías</translation>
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
            <translation>Aclarar</translation>
        </message>
        <message>
            <source>Blendmode Abdunkeln</source>
            <translation>Oscurecer</translation>
        </message>
        <message>
            <source>Blendmode Durchschnitt</source>
            <translation>Promedio</translation>
        </message>
        <message>
            <source>Blendmode Multiplizieren</source>
            <translation>Multiplicar</translation>
        </message>
        <message>
            <source>Blendmode Länge</source>
            <translation>Longitud</translation>
        </message>
        <message>
            <source>Blendmode Doppelte Stärke</source>
            <translation>Doble intensidad</translation>
        </message>
        <message>
            <source>Blendmode Kubisch</source>
            <translation>Cúbico</translation>
        </message>
        <message>
            <source>Blendmode Euklidisch</source>
            <translation>Euclídeo</translation>
        </message>
        <message>
            <source>Blendmode Überblenden</source>
            <translation>Superponer</translation>
        </message>
        <message>
            <source>Blendmode Differenz</source>
            <translation>Diferencia</translation>
        </message>
        <message>
            <source>Blendmode Negation</source>
            <translation>Negación</translation>
        </message>
        <message>
            <source>Blendmode Ausschluss</source>
            <translation>Exclusión</translation>
        </message>
        <message>
            <source>Blendmode Invers Addieren</source>
            <translation>Suma inversa</translation>
        </message>
        <message>
            <source>Blendmode Negativ Multiplizieren</source>
            <translation>Pantalla</translation>
        </message>
        <message>
            <source>Blendmode Weiches Licht</source>
            <translation>Luz suave</translation>
        </message>
        <message>
            <source>Blendmode Hartes Licht</source>
            <translation>Luz fuerte</translation>
        </message>
        <message>
            <source>Blendmode Lineares Licht</source>
            <translation>Luz lineal</translation>
        </message>
        <message>
            <source>Blendmode Strahlendes Licht</source>
            <translation>Luz intensa</translation>
        </message>
        <message>
            <source>Blendmode Lichtpunkt</source>
            <translation>Luz focal</translation>
        </message>
        <message>
            <source>Blendmode Farbig abwedeln</source>
            <translation>Sobreexponer color</translation>
        </message>
        <message>
            <source>Blendmode Farbig nachbelichten</source>
            <translation>Subexponer color</translation>
        </message>
        <message>
            <source>Blendmode Linear abwedeln</source>
            <translation>Sobreexposición lineal</translation>
        </message>
        <message>
            <source>Blendmode Linear nachbelichten</source>
            <translation>Subexposición lineal</translation>
        </message>
        <message>
            <source>Blendmode Reflektieren</source>
            <translation>Reflejar</translation>
        </message>
        <message>
            <source>Blendmode Leuchten</source>
            <translation>Resplandor</translation>
        </message>
        <message>
            <source>Blendmode Farbe expandieren</source>
            <translation>Expandir color</translation>
        </message>
        <message>
            <source>Blendmode Farbe komprimieren</source>
            <translation>Comprimir color</translation>
        </message>
        <message>
            <source>Blendmode Harte Mischung</source>
            <translation>Mezcla definida</translation>
        </message>
        <message>
            <source>Blendmode Quadratische Division</source>
            <translation>División cuadrática</translation>
        </message>
        <message>
            <source>Blendmode Phoenix</source>
            <translation>Fénix</translation>
        </message>
        <message>
            <source>Blendmode Division</source>
            <translation>Dividir</translation>
        </message>
        <message>
            <source>Blendmode Schatten dominieren</source>
            <translation>Dominan las sombras</translation>
        </message>
        <message>
            <source>Blendmode Mitteltöne dominieren</source>
            <translation>Dominan los medios tonos</translation>
        </message>
        <message>
            <source>Blendmode Lichter dominieren</source>
            <translation>Dominan las luces</translation>
        </message>
        <message>
            <source>Blendmode Graustufen dominieren</source>
            <translation>Dominan los grises</translation>
        </message>
        <message>
            <source>Blendmode Farben dominieren</source>
            <translation>Dominan los colores</translation>
        </message>
        <message>
            <source>Blendmode Rotkanal</source>
            <translation>Solo canal rojo</translation>
        </message>
        <message>
            <source>Blendmode Grünkanal</source>
            <translation>Solo canal verde</translation>
        </message>
        <message>
            <source>Blendmode Blaukanal</source>
            <translation>Solo canal azul</translation>
        </message>
        <message>
            <source>Blendmode kein Rotkanal</source>
            <translation>Todo menos el canal rojo</translation>
        </message>
        <message>
            <source>Blendmode kein Grünkanal</source>
            <translation>Todo menos el canal verde</translation>
        </message>
        <message>
            <source>Blendmode kein Blaukanal</source>
            <translation>Todo menos el canal azul</translation>
        </message>
        <message>
            <source>Tooltip LayerMode Browser Button</source>
            <translation>Muestra en paralelo cada modo de capa de este operador sobre la imagen actual.</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacidad</translation>
        </message>
        <message>
            <source>Tooltip LayerEffekt SpinBox</source>
            <translation>Opacidad de la capa del operador sobre la imagen inferior.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButton Select</source>
            <translation>Pinta las zonas en las que actúa este operador.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonCopy Select</source>
            <translation>Copia las zonas de este operador al portapapeles.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonPaste Select</source>
            <translation>Pega las zonas del portapapeles.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonClear Select</source>
            <translation>Quita todas las zonas de este operador.</translation>
        </message>
        <message>
            <source>Tooltip SliderButton Texture Select</source>
            <translation>Elige la textura que este operador superpone a la imagen.</translation>
        </message>
        <message>
            <source>keine Parameter verfügbar</source>
            <translation>no hay parámetros disponibles</translation>
        </message>
        <message>
            <source>HDRPostProcessingDockWidget keenframe VERSION_NORMAL</source>
            <translation>&lt;b&gt;Modo experto&lt;/b&gt;&lt;br/&gt;Ajuste con precisión los operadores del preajuste actual: actívelos o desactívelos, cambie su orden arrastrándolos y ajuste los parámetros de cada operador en su página.</translation>
        </message>
        <message>
            <source>Finalisieren</source>
            <translation>Acabado</translation>
        </message>
        <message>
            <source>tooltip Finalisieren Button</source>
            <translation>Modo de acabado: categorías de enfoque, preajustes y últimos retoques.</translation>
        </message>
        <message>
            <source>Experte</source>
            <translation>Experto</translation>
        </message>
        <message>
            <source>tooltip Expertenmodus Button</source>
            <translation>Modo experto: la pila de operadores del preajuste actual y los parámetros de cada operador.</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Lupa</translation>
        </message>
        <message>
            <source>Tonemapping</source>
            <translation>Mapeo tonal</translation>
        </message>
        <message>
            <source>tooltip Tonemapping groupBox</source>
            <translation>Los operadores de mapeo tonal.</translation>
        </message>
        <message>
            <source>Post-Processing Filter</source>
            <translation>Filtros de posprocesado</translation>
        </message>
        <message>
            <source>tooltip Post-Processing Filter groupBox</source>
            <translation>Todos los demás operadores, filtrados por categoría.</translation>
        </message>
        <message>
            <source>alle aktivieren</source>
            <translation>Mostrar todas las categorías</translation>
        </message>
        <message>
            <source>Masken Filter</source>
            <translation>Filtros de máscara</translation>
        </message>
        <message>
            <source>Kantenfilter</source>
            <translation>Filtros de bordes</translation>
        </message>
        <message>
            <source>Geometriefilter</source>
            <translation>Filtros de geometría</translation>
        </message>
        <message>
            <source>Belichtungsfilter</source>
            <translation>Filtros de exposición</translation>
        </message>
        <message>
            <source>Farbfilter</source>
            <translation>Filtros de color</translation>
        </message>
        <message>
            <source>Glättungsfilter</source>
            <translation>Filtros de suavizado</translation>
        </message>
        <message>
            <source>künstlerische Filter</source>
            <translation>Filtros artísticos</translation>
        </message>
        <message>
            <source>alle deaktivieren</source>
            <translation>Ocultar todas las categorías</translation>
        </message>
        <message>
            <source>Web-Animationen</source>
            <translation>Animaciones web</translation>
        </message>
        <message>
            <source>tooltip Web-Animationen</source>
            <translation>Guarda el resultado como animación para páginas web.</translation>
        </message>
        <message>
            <source>Titel:</source>
            <translation>Título:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Title</source>
            <translation>Título mostrado con la animación.</translation>
        </message>
        <message>
            <source>Autor:</source>
            <translation>Autor:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Autor</source>
            <translation>Autor mostrado con la animación.</translation>
        </message>
        <message>
            <source>Jpg-Qualität</source>
            <translation>Calidad JPEG</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>tooltip Jpg-Qualität</source>
            <translation>Calidad JPEG de las imágenes de la animación.</translation>
        </message>
        <message>
            <source>Web-Animation speichern</source>
            <translation>Guardar animación web</translation>
        </message>
        <message>
            <source>tooltip Web-Animation speichern</source>
            <translation>Guarda la animación web.</translation>
        </message>
        <message>
            <source>gewählte Filter</source>
            <translation>Filtros elegidos</translation>
        </message>
        <message>
            <source>tooltip gewählte Filter groupBox</source>
            <translation>Los operadores del preajuste actual en orden de procesamiento. Desmarque una fila para desactivar su operador; arrastre las filas para reordenarlas.</translation>
        </message>
        <message>
            <source>alle gewählten Filter aktivieren</source>
            <translation>Activar todos los filtros elegidos</translation>
        </message>
        <message>
            <source>alle bis zum selektierten Filter einschalten</source>
            <translation>Activar todos los filtros hasta el seleccionado</translation>
        </message>
        <message>
            <source>nur selektierten Filter einschalten</source>
            <translation>Activar solo el filtro seleccionado</translation>
        </message>
        <message>
            <source>alle gewählten Filter deaktivieren</source>
            <translation>Desactivar todos los filtros elegidos</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Modo panorama de 360 grados</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Trata la imagen como un panorama de 360 grados cuyos bordes izquierdo y derecho se unen.</translation>
        </message>
        <message>
            <source>Tooltip Radiusanzeige ein/aus</source>
            <translation>Muestra u oculta en la vista previa el radio del control deslizante que se mueve.</translation>
        </message>
        <message>
            <source>tooltip Radar groupBox</source>
            <translation>Antes y después alrededor del ratón. Clic para cambiar la vista; %1 bloquea la posición.</translation>
        </message>
        <message>
            <source>Alle Operatoren entfernen</source>
            <translation>Quitar todos los operadores</translation>
        </message>
        <message>
            <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
            <translation>¿Quitar todos los operadores de la lista?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Layer Effekt: </source>
            <translation>Efecto de capa: </translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Exportar -&gt; Lightroom</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Terminar y devolver el resultado a Lightroom.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Exportar -&gt; Photoshop</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Terminar y devolver el resultado a Photoshop.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Exportar -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Terminar y devolver el resultado a Photoshop Elements.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Cerrar el programa sin devolver un resultado.</translation>
        </message>
        <message>
            <source>Grauwandlung</source>
            <translation>Conversión a blanco y negro</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter Reset</source>
            <translation>Quitar el filtro de color de la conversión a blanco y negro.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter weiss</source>
            <translation>Conversión neutra a blanco y negro sin filtro de color.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter rot</source>
            <translation>Filtro rojo: cielos más oscuros, piel más clara.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter orange</source>
            <translation>Filtro naranja: más contraste en los cielos.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter gelb</source>
            <translation>Filtro amarillo: cielos algo más oscuros.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter grun</source>
            <translation>Filtro verde: follaje más claro.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter cyan</source>
            <translation>Filtro cian: agua y cielos más claros.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter blau</source>
            <translation>Filtro azul: cielos más claros, piel más oscura.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter violett</source>
            <translation>Filtro violeta: tonos azules y rojos más claros.</translation>
        </message>
        <message>
            <source>Farbton</source>
            <translation>Tono</translation>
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
            <translation>Tono del filtro de color usado para la conversión a blanco y negro.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>tooltip Greyscale Intensity Slider</source>
            <translation>Fuerza del filtro de color usado para la conversión a blanco y negro.</translation>
        </message>
        <message>
            <source>Farbtonungen</source>
            <translation>Virados</translation>
        </message>
        <message>
            <source>tooltip Farbtonungen Groupbox</source>
            <translation>Virar el resultado con un tono de color.</translation>
        </message>
        <message>
            <source>Tooltip ColorTones Reset</source>
            <translation>Quitar el virado.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 1</source>
            <translation>Virado sepia cálido.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 2</source>
            <translation>Virado azul frío.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 3</source>
            <translation>Virado verde.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 4</source>
            <translation>Virado cian.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 5</source>
            <translation>Virado esmeralda.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 6</source>
            <translation>Virado púrpura.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 7</source>
            <translation>Virado dorado.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 8</source>
            <translation>Virado rojo.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Deckkraft Slider</source>
            <translation>Opacidad del virado sobre la imagen.</translation>
        </message>
        <message>
            <source>Sättigung</source>
            <translation>Saturación</translation>
        </message>
        <message>
            <source>tooltip ColorTones Saturation Slider</source>
            <translation>Saturación del virado.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Angle Slider</source>
            <translation>Tono del virado.</translation>
        </message>
        <message>
            <source>Kratzer/Sensorverunreinigungen</source>
            <translation>Arañazos/polvo del sensor</translation>
        </message>
        <message>
            <source>tooltip Kratzer &amp; Sensorfehler</source>
            <translation>Eliminar arañazos y polvo del sensor clonando desde otra parte de la imagen.</translation>
        </message>
        <message>
            <source>Korrekturfenster öffnen</source>
            <translation>Abrir la corrección</translation>
        </message>
        <message>
            <source>tooltip Korrekturfenster Öffnen</source>
            <translation>Abre la ventana en la que se pinta sobre arañazos y manchas del sensor.</translation>
        </message>
        <message>
            <source>tooltip Stencil an/aus</source>
            <translation>Mostrar u ocultar en el resultado las correcciones pintadas.</translation>
        </message>
        <message>
            <source>Bildschärfe</source>
            <translation>Nitidez</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1</source>
            <translation>Todos los preajustes de enfoque.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat4</source>
            <translation>Preajustes contra la trepidación.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3</source>
            <translation>Preajustes que eliminan bruma y niebla.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2</source>
            <translation>Preajustes de enfoque general.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat5</source>
            <translation>Preajustes para retratos.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat6</source>
            <translation>Retrato original sin preajuste.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat7</source>
            <translation>Imagen original sin preajuste.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Preset Combobox</source>
            <translation>Elegir un preajuste de enfoque de la categoría seleccionada.</translation>
        </message>
        <message>
            <source>Automatisch einstellen</source>
            <translation>Ajustar automáticamente</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Auto</source>
            <translation>Analiza la imagen y elige un ajuste de enfoque general.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Auto</source>
            <translation>Analiza la imagen y elige un ajuste contra el desenfoque o la bruma.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Auto</source>
            <translation>Analiza la imagen y elige un ajuste para retrato.</translation>
        </message>
        <message>
            <source>Methode</source>
            <translation>Método</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp1 Allgemein</source>
            <translation>Enfoque general.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp2 DeBlur</source>
            <translation>Reducir la trepidación y el desenfoque.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp3 Portrait</source>
            <translation>Enfoque de retrato que mantiene la piel suave.</translation>
        </message>
        <message>
            <source>Schärfen-Farbraum</source>
            <translation>Espacio de color del enfoque</translation>
        </message>
        <message>
            <source>Tooltip SchärfenFarbraum Label</source>
            <translation>Los pesos de color con que el enfoque evalúa la luminosidad.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Mittelwert</source>
            <translation>Pesos medidos en la imagen.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Auge</source>
            <translation>Pesos del ojo humano (predeterminado).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB weiss</source>
            <translation>Pesos iguales para rojo, verde y azul.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB rot</source>
            <translation>Enfocar sobre todo el canal rojo.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB orange</source>
            <translation>Enfocar sobre todo rojo y verde (naranja).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB gelb</source>
            <translation>Enfocar sobre todo rojo y verde (amarillo).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB grun</source>
            <translation>Enfocar sobre todo el canal verde.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB cyan</source>
            <translation>Enfocar sobre todo verde y azul (cian).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB blau</source>
            <translation>Enfocar sobre todo el canal azul.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB violett</source>
            <translation>Enfocar sobre todo rojo y azul (violeta).</translation>
        </message>
        <message>
            <source>Allgemeine Bildschärfe</source>
            <translation>Nitidez general</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Reset</source>
            <translation>Restablecer el enfoque general.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypLum</source>
            <translation>Enfocar solo la luminosidad.</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosidad</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypRGB</source>
            <translation>Enfocar cada canal de color.</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidez</translation>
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
            <translation>Intensidad del enfoque.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Calidad</translation>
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
            <translation>Calidad del enfoque; los valores altos tardan más.</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Reducir ruido</translation>
        </message>
        <message>
            <source>Tooltip Cat1 DeNoise Slider</source>
            <translation>Reducción de ruido antes del enfoque.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Reducir la trepidación</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Reset</source>
            <translation>Restablecer la reducción del desenfoque.</translation>
        </message>
        <message>
            <source>Korrektur</source>
            <translation>Corrección</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Schärfe Slider</source>
            <translation>Intensidad de la corrección del desenfoque.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radio</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Radius Slider</source>
            <translation>Tamaño del desenfoque que se corrige.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Quality Slider</source>
            <translation>Calidad de la corrección del desenfoque.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finura</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Feinheit Slider</source>
            <translation>Finura de los detalles corregidos.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 DeNoise Slider</source>
            <translation>Reducción de ruido de la corrección del desenfoque.</translation>
        </message>
        <message>
            <source>Porträt optimieren</source>
            <translation>Optimizar retrato</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Reset</source>
            <translation>Restablecer el enfoque de retrato.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Schärfe Slider</source>
            <translation>Intensidad del enfoque de retrato.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Feinheit Slider</source>
            <translation>Finura de los detalles enfocados.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 DeNoise Slider</source>
            <translation>Suavizado de la piel y del ruido.</translation>
        </message>
        <message>
            <source>Fotografische Einstellungen</source>
            <translation>Ajustes fotográficos</translation>
        </message>
        <message>
            <source>Tooltip SharpenGeneral Reset</source>
            <translation>Restablecer los ajustes fotográficos.</translation>
        </message>
        <message>
            <source>Dunst entfernen</source>
            <translation>Eliminar bruma</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Dunst Slider</source>
            <translation>Elimina bruma y niebla.</translation>
        </message>
        <message>
            <source>Brillance</source>
            <translation>Brillantez</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brillance Slider</source>
            <translation>Reparte los tonos para una imagen brillante.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brightness Slider</source>
            <translation>Luminosidad de la imagen.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Color Slider</source>
            <translation>Intensidad de color de la imagen.</translation>
        </message>
        <message>
            <source>Struktur</source>
            <translation>Estructura</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Struktur Slider</source>
            <translation>Contraste local de las estructuras finas.</translation>
        </message>
        <message>
            <source>Korrektur nicht notwendig</source>
            <translation>Corrección innecesaria</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den Eindruck der Überschärfung zu vermeiden.</source>
            <translation>Su foto ya parece nítida. No se recomienda corregir el desenfoque, para evitar un aspecto sobreenfocado.</translation>
        </message>
        <message>
            <source>Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst &amp; Nebelkorrektur wird abgeraten.</source>
            <translation>La foto ya parece brillante. No se recomienda corregir bruma y niebla.</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Deblur</source>
            <translation>Imagen original (deblur)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Allg</source>
            <translation>Imagen original (general)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Portrait</source>
            <translation>Imagen original (retrato)</translation>
        </message>
        <message>
            <source>ShPr: Schärfe leicht verbessern</source>
            <translation>Mejorar ligeramente la nitidez</translation>
        </message>
        <message>
            <source>ShPr: Schärfe verbessern</source>
            <translation>Mejorar la nitidez</translation>
        </message>
        <message>
            <source>ShPr: Schärfe stark verbessern</source>
            <translation>Mejorar mucho la nitidez</translation>
        </message>
        <message>
            <source>ShPr: Schärfe sehr stark verbessern</source>
            <translation>Mejorar muchísimo la nitidez</translation>
        </message>
        <message>
            <source>ShPr: farbstarkes Bild schärfen</source>
            <translation>Enfocar una imagen muy colorida</translation>
        </message>
        <message>
            <source>ShPr: leichten Dunst entfernen</source>
            <translation>Eliminar bruma ligera</translation>
        </message>
        <message>
            <source>ShPr: deutlichen Dunst entfernen</source>
            <translation>Eliminar bruma notable</translation>
        </message>
        <message>
            <source>ShPr: starken Dunst entfernen</source>
            <translation>Eliminar bruma fuerte</translation>
        </message>
        <message>
            <source>ShPr: intensiven Dunst entfernen</source>
            <translation>Eliminar bruma intensa</translation>
        </message>
        <message>
            <source>ShPr: geringe Verwacklung korrigieren</source>
            <translation>Corregir trepidación ligera</translation>
        </message>
        <message>
            <source>ShPr: feine Verwacklung korrigieren</source>
            <translation>Corregir trepidación fina</translation>
        </message>
        <message>
            <source>ShPr: deutliche Verwacklung korrigieren</source>
            <translation>Corregir trepidación notable</translation>
        </message>
        <message>
            <source>ShPr: starke Verwacklung korrigieren</source>
            <translation>Corregir trepidación fuerte</translation>
        </message>
        <message>
            <source>ShPr: intensive Verwacklung korrigieren</source>
            <translation>Corregir trepidación intensa</translation>
        </message>
        <message>
            <source>ShPr: maximale Verwacklung korrigieren</source>
            <translation>Corregir trepidación máxima</translation>
        </message>
        <message>
            <source>ShPr: Porträt - geringe Schärfe</source>
            <translation>Retrato - nitidez ligera</translation>
        </message>
        <message>
            <source>ShPr: Porträt - feine Schärfe</source>
            <translation>Retrato - nitidez fina</translation>
        </message>
        <message>
            <source>ShPr: Porträt - deutliche Schärfe</source>
            <translation>Retrato - nitidez notable</translation>
        </message>
        <message>
            <source>ShPr: Porträt - hohe Schärfe</source>
            <translation>Retrato - nitidez alta</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Soft-Look</source>
            <translation>Retrato - aspecto suave</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Schwarz-Weiß</source>
            <translation>Retrato - blanco y negro</translation>
        </message>
        <message>
            <source>ShPr: Benutzer</source>
            <translation>Ajustes de usuario</translation>
        </message>
        <message>
            <source>Filmtyp</source>
            <translation>Tipo de película</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp ResetButton</source>
            <translation>Volver a ningún tipo de película.</translation>
        </message>
        <message>
            <source>Tooltip FilmType Browser Button</source>
            <translation>Muestra la imagen con cada tipo de película para elegir.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp</source>
            <translation>El aspecto de película aplicado a la imagen.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PreButton</source>
            <translation>Aplicar el tipo de película antes de los efectos de la pila.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PostButton</source>
            <translation>Aplicar el tipo de película después de los efectos de la pila.</translation>
        </message>
        <message>
            <source>tooltip Filmtype Intensity Slider</source>
            <translation>Intensidad del aspecto de película.</translation>
        </message>
        <message>
            <source>Körnung</source>
            <translation>Grano</translation>
        </message>
        <message>
            <source>tooltip Filmtype Graining Slider</source>
            <translation>Cantidad de grano de película.</translation>
        </message>
        <message>
            <source>Optimierungs-Assistent</source>
            <translation>Asistente de optimización</translation>
        </message>
        <message>
            <source>tooltip Optimierungs-Assistent</source>
            <translation>Propone valores óptimos de ruido, tono, claridad, color y nitidez.</translation>
        </message>
        <message>
            <source>Tooltip OptimizerVarianten Browser Button</source>
            <translation>Muestra la imagen con cada tipo de optimización para elegir.</translation>
        </message>
        <message>
            <source>Tooltip OptimizeType Combobox</source>
            <translation>El carácter de la optimización.</translation>
        </message>
        <message>
            <source>Optimierungstyp: natürlich</source>
            <translation>Optimización: natural</translation>
        </message>
        <message>
            <source>Optimierungstyp: brillant</source>
            <translation>Optimización: brillante</translation>
        </message>
        <message>
            <source>Optimierungstyp: fein</source>
            <translation>Optimización: fina</translation>
        </message>
        <message>
            <source>Optimierungstyp: weich</source>
            <translation>Optimización: suave</translation>
        </message>
        <message>
            <source>Optimierungstyp: intensiv</source>
            <translation>Optimización: intensa</translation>
        </message>
        <message>
            <source>Optimierungstyp: gedeckte Farben</source>
            <translation>Optimización: colores apagados</translation>
        </message>
        <message>
            <source>Optimierungstyp: High Key</source>
            <translation>Optimización: clave alta</translation>
        </message>
        <message>
            <source>Optimierungstyp: Low Key</source>
            <translation>Optimización: clave baja</translation>
        </message>
        <message>
            <source>Tooltip Optimizer Reset</source>
            <translation>Borra todas las tendencias aprendidas por el optimizador.</translation>
        </message>
        <message>
            <source>Alle aktivieren</source>
            <translation>Activar todo</translation>
        </message>
        <message>
            <source>tooltip Optimize Alle aktivieren</source>
            <translation>Activa todas las optimizaciones.</translation>
        </message>
        <message>
            <source>Alle abschalten</source>
            <translation>Desactivar todo</translation>
        </message>
        <message>
            <source>tooltip Optimize Alles abschalten</source>
            <translation>Desactiva todas las optimizaciones.</translation>
        </message>
        <message>
            <source>tooltip OptimizerOpacity Slider</source>
            <translation>Intensidad con que se aplican las optimizaciones.</translation>
        </message>
        <message>
            <source>optimale Entrauschung</source>
            <translation>Reducción de ruido óptima</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Optimal</source>
            <translation>Reduce el ruido en la cantidad propuesta.</translation>
        </message>
        <message>
            <source>schwächer</source>
            <translation>más débil</translation>
        </message>
        <message>
            <source>stärker</source>
            <translation>más fuerte</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Slider</source>
            <translation>Menos o más reducción de ruido de la propuesta.</translation>
        </message>
        <message>
            <source>optimaler Tonwert</source>
            <translation>Tono óptimo</translation>
        </message>
        <message>
            <source>tooltip Gamma Optimal</source>
            <translation>Fija la luminosidad propuesta de los medios tonos.</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>oscuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>claro</translation>
        </message>
        <message>
            <source>tooltip Gamma Slider</source>
            <translation>Medios tonos más oscuros o más claros de lo propuesto.</translation>
        </message>
        <message>
            <source>optimale Klarheit</source>
            <translation>Claridad óptima</translation>
        </message>
        <message>
            <source>tooltip Klarheit Optimal</source>
            <translation>Añade el contraste local propuesto.</translation>
        </message>
        <message>
            <source>tooltip Klarheit Slider</source>
            <translation>Menos o más claridad de la propuesta.</translation>
        </message>
        <message>
            <source>optimale Dynamik</source>
            <translation>Intensidad óptima</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Optimal</source>
            <translation>Fija la intensidad de color propuesta.</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Slider</source>
            <translation>Menos o más color del propuesto.</translation>
        </message>
        <message>
            <source>optimale Schärfe</source>
            <translation>Nitidez óptima</translation>
        </message>
        <message>
            <source>tooltip Schärfen Optimal</source>
            <translation>Enfoca en la cantidad propuesta.</translation>
        </message>
        <message>
            <source>tooltip Schärfen Slider</source>
            <translation>Menos o más enfoque del propuesto.</translation>
        </message>
        <message>
            <source>Alle Trends löschen?</source>
            <translation>¿Borrar todas las tendencias?</translation>
        </message>
        <message>
            <source>Sollen alle Trends gelöscht werden?</source>
            <translation>¿Deben borrarse todas las tendencias?</translation>
        </message>
        <message>
            <source>Optimierungen einschalten?</source>
            <translation>¿Activar las optimizaciones?</translation>
        </message>
        <message>
            <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
            <translation>Para comparar bien los ajustes del asistente de optimización, las optimizaciones de tono y claridad deben estar activas. ¿Desea activarlas?</translation>
        </message>
        <message>
            <source>Lichtwirkung</source>
            <translation>Efecto de luz</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung im Tonemapping</source>
            <translation>Intensidad con que actúa el mapeo tonal en la imagen.</translation>
        </message>
        <message>
            <source>Tageslicht</source>
            <translation>Luz diurna</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Tageslicht</source>
            <translation>Aspecto natural de luz diurna: el mapeo tonal actúa una vez.</translation>
        </message>
        <message>
            <source>Dämmerung</source>
            <translation>Crepúsculo</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Dämmerung</source>
            <translation>Aspecto crepuscular: el mapeo tonal actúa dos veces.</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Noche</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Nacht</source>
            <translation>Aspecto nocturno: el mapeo tonal actúa tres veces.</translation>
        </message>
        <message>
            <source>Detailschutz</source>
            <translation>Protección de detalles</translation>
        </message>
        <message>
            <source>tooltip TM Detailschutz Slider</source>
            <translation>Protege los detalles finos de los bordes frente al mapeo tonal.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ keiner</source>
            <translation>Sin tipo de estructura.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Landschaft</source>
            <translation>Paisaje: prados, cielo y nubes.</translation>
        </message>
        <message>
            <source>organisch</source>
            <translation>orgánico</translation>
        </message>
        <message>
            <source>blauer Himmel</source>
            <translation>cielo azul</translation>
        </message>
        <message>
            <source>Wolken/Nebel</source>
            <translation>nubes/niebla</translation>
        </message>
        <message>
            <source>andere</source>
            <translation>otro</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Altstadt</source>
            <translation>Casco antiguo: cielo, madera y piedra.</translation>
        </message>
        <message>
            <source>Himmel</source>
            <translation>cielo</translation>
        </message>
        <message>
            <source>Holz/Steine</source>
            <translation>madera/piedra</translation>
        </message>
        <message>
            <source>Beton/Wolken</source>
            <translation>hormigón/nubes</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Strand</source>
            <translation>Playa: arena, agua y espuma.</translation>
        </message>
        <message>
            <source>Sand</source>
            <translation>arena</translation>
        </message>
        <message>
            <source>Wasser/Himmel</source>
            <translation>agua/cielo</translation>
        </message>
        <message>
            <source>Wolken/Gischt</source>
            <translation>nubes/espuma</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Blumen</source>
            <translation>Flores: flores y hojas.</translation>
        </message>
        <message>
            <source>Blüten</source>
            <translation>flores</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wald</source>
            <translation>Bosque: follaje verde y otoñal.</translation>
        </message>
        <message>
            <source>grünes Laub</source>
            <translation>follaje verde</translation>
        </message>
        <message>
            <source>Herbstlaub</source>
            <translation>follaje otoñal</translation>
        </message>
        <message>
            <source>Himmel/Wolken</source>
            <translation>cielo/nubes</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wüste</source>
            <translation>Desierto: arena y piedra.</translation>
        </message>
        <message>
            <source>Sand/Steine</source>
            <translation>arena/piedra</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schneeberge</source>
            <translation>Montañas nevadas: nieve, cielo y vegetación.</translation>
        </message>
        <message>
            <source>Schnee/Wolken</source>
            <translation>nieve/nubes</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schärfe</source>
            <translation>Clases por nitidez.</translation>
        </message>
        <message>
            <source>hohe Schärfe</source>
            <translation>nitidez alta</translation>
        </message>
        <message>
            <source>mittlere Schärfe</source>
            <translation>nitidez media</translation>
        </message>
        <message>
            <source>geringe Schärfe</source>
            <translation>nitidez baja</translation>
        </message>
        <message>
            <source>leer</source>
            <translation>vacío</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Helligkeit</source>
            <translation>Clases por luminosidad.</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>luces</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>medios tonos</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>sombras</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Farbe</source>
            <translation>Clases por intensidad de color.</translation>
        </message>
        <message>
            <source>kräftige Farbe</source>
            <translation>color intenso</translation>
        </message>
        <message>
            <source>normale Farbe</source>
            <translation>color normal</translation>
        </message>
        <message>
            <source>gringe Farbe</source>
            <translation>color débil</translation>
        </message>
        <message>
            <source>Struktur-Assistent</source>
            <translation>Asistente de estructura</translation>
        </message>
        <message>
            <source>tooltip Struktur-Assistent</source>
            <translation>Pondera los tipos de contenido de la escena elegida.</translation>
        </message>
        <message>
            <source>tooltip Struktur anzeigen</source>
            <translation>Muestra la estructura detectada.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Zero</source>
            <translation>Pone cada clase al 0 %.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Full</source>
            <translation>Pone cada clase al 100 %.</translation>
        </message>
        <message>
            <source>0%</source>
            <translation>0 %</translation>
        </message>
        <message>
            <source>100%</source>
            <translation>100 %</translation>
        </message>
        <message>
            <source>tooltip Struktur Slider</source>
            <translation>El peso de este tipo de contenido.</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Suavizado</translation>
        </message>
        <message>
            <source>tooltip Struktur Glättung Slider</source>
            <translation>Suavidad con que las clases se funden entre sí.</translation>
        </message>
        <message>
            <source>Geometrien einfügen</source>
            <translation>Pegar geometrías</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
            <translation>¿Pegar todas las geometrías del portapapeles?</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Borrar todas las geometrías</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
            <translation>¿Quitar todas las geometrías de este efecto?</translation>
        </message>
        <message>
            <source>Titel Echtzeit-Wiedergabe</source>
            <translation>Reproducción en tiempo real</translation>
        </message>
        <message>
            <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
            <translation>La reproducción en tiempo real solo funciona en modo de vista previa. ¿Activar el modo de vista previa?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetCombineWindow</name>
        <message>
            <source>Voreinstellungen kombinieren</source>
            <translation>Combinar preajustes</translation>
        </message>
        <message>
            <source>PostProcessing Preset A</source>
            <translation>Primer preajuste: sus operadores van primero.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox A</source>
            <translation>Vista previa del primer preajuste.</translation>
        </message>
        <message>
            <source>PostProcessing Preset B</source>
            <translation>Segundo preajuste: sus operadores se añaden tras los del primero.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox B</source>
            <translation>Vista previa del segundo preajuste.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox Result</source>
            <translation>Vista previa del preajuste combinado.</translation>
        </message>
        <message>
            <source>Addieren</source>
            <translation>Sumar</translation>
        </message>
        <message>
            <source>Kombinieren</source>
            <translation>Combinar</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Kombinieren ausführen</source>
            <translation>Guardar el preajuste combinado como nuevo preajuste de usuario</translation>
        </message>
        <message>
            <source>Kombinieren abbrechen</source>
            <translation>Cerrar sin combinar</translation>
        </message>
        <message>
            <source>HDRPresetCombineWindow Addition</source>
            <translation>&lt;h3&gt;Combinar preajustes&lt;/h3&gt;&lt;p&gt;Elija dos preajustes. El preajuste combinado ejecuta los operadores del primero y después los del segundo. &lt;b&gt;Combinar&lt;/b&gt; pide un nombre y añade el resultado a sus preajustes de usuario.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Introduzca un nombre:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetGroupBox</name>
        <message>
            <source>Duplizieren</source>
            <translation>Duplicar</translation>
        </message>
        <message>
            <source>Zurücksetzen</source>
            <translation>Restablecer</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Guardar ajustes</translation>
        </message>
        <message>
            <source>Umbenennen</source>
            <translation>Cambiar nombre</translation>
        </message>
        <message>
            <source>Löschen</source>
            <translation>Eliminar</translation>
        </message>
        <message>
            <source>Nach oben</source>
            <translation>Subir</translation>
        </message>
        <message>
            <source>Nach unten</source>
            <translation>Bajar</translation>
        </message>
        <message>
            <source>Voreinstellung kopieren</source>
            <translation>Copiar preajuste</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Introduzca un nombre:</translation>
        </message>
        <message>
            <source>Kopie</source>
            <translation>copia</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Voreinstellung umbenennen</source>
            <translation>Cambiar nombre del preajuste</translation>
        </message>
        <message>
            <source>Vergeben sie einen neuen Namen:</source>
            <translation>Introduzca un nuevo nombre:</translation>
        </message>
        <message>
            <source>Voreinstellung zurücksetzen</source>
            <translation>Restablecer preajuste</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</source>
            <translation>¿Realmente desea restablecer el preajuste "%1"?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Voreinstellung löschen</source>
            <translation>Eliminar preajuste</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich gelöscht werden?</source>
            <translation>¿Realmente desea eliminar el preajuste "%1"?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetsDockWidget</name>
        <message>
            <source>Alle</source>
            <translation>Todos</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Usuario</translation>
        </message>
        <message>
            <source>Natürlich</source>
            <translation>Natural</translation>
        </message>
        <message>
            <source>Surreal</source>
            <translation>Surrealista</translation>
        </message>
        <message>
            <source>Landschaft</source>
            <translation>Paisaje</translation>
        </message>
        <message>
            <source>Architektur</source>
            <translation>Arquitectura</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>Retrato</translation>
        </message>
        <message>
            <source>Künstlerisch</source>
            <translation>Artístico</translation>
        </message>
        <message>
            <source>Critical error</source>
            <translation>Error crítico</translation>
        </message>
        <message>
            <source>No post-processing presets found! Please reinstall...</source>
            <translation>¡No se encontraron preajustes de posprocesado! Reinstale el programa.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox</source>
            <translation>Haga clic para aplicar este preajuste a la imagen.</translation>
        </message>
        <message>
            <source>HDRPresetsDockWidget keenframe</source>
            <translation>&lt;h3&gt;Preajustes&lt;/h3&gt;&lt;p&gt;Cada miniatura muestra un preajuste aplicado a su imagen. Haga clic en una miniatura para aplicarlo; los botones de arriba muestran solo los preajustes de una categoría. Clic derecho en una miniatura para duplicarla, restablecerla o moverla, y en el panel para combinar, importar, exportar, crear una galería o explorar los preajustes.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Kombinieren…</source>
            <translation>Combinar…</translation>
        </message>
        <message>
            <source>Importieren…</source>
            <translation>Importar…</translation>
        </message>
        <message>
            <source>Exportieren…</source>
            <translation>Exportar…</translation>
        </message>
        <message>
            <source>Galerie erzeugen…</source>
            <translation>Crear galería…</translation>
        </message>
        <message>
            <source>Voreinstellungen durchsuchen…</source>
            <translation>Explorar preajustes…</translation>
        </message>
        <message>
            <source>Presets importieren</source>
            <translation>Importar preajustes</translation>
        </message>
        <message>
            <source>Importierte Presets:</source>
            <translation>Preajustes importados:</translation>
        </message>
        <message>
            <source>Bereits vorhandene Presets:</source>
            <translation>Preajustes ya presentes:</translation>
        </message>
        <message>
            <source>Inkompatible Presets:</source>
            <translation>Preajustes incompatibles:</translation>
        </message>
        <message>
            <source>Fehlerhafte Presets:</source>
            <translation>Preajustes defectuosos:</translation>
        </message>
        <message>
            <source>Zu Addons gehörende Presets:</source>
            <translation>Preajustes que pertenecen a complementos:</translation>
        </message>
        <message>
            <source>Preset Import Messagetitle</source>
            <translation>Importación de preajustes</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
        <message>
            <source>MyPreset</source>
            <translation>Mi preajuste</translation>
        </message>
        <message>
            <source>Preset exportieren</source>
            <translation>Exportar preajuste</translation>
        </message>
        <message>
            <source>Vorschaumodus?</source>
            <translation>¿Modo de vista previa?</translation>
        </message>
        <message>
            <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
            <translation>¿Crear la galería al tamaño de la vista previa?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Elegir una carpeta</translation>
        </message>
        <message>
            <source>Originalbild</source>
            <translation>Imagen original</translation>
        </message>
        <message>
            <source>Berechnung abbrechen?</source>
            <translation>¿Detener el cálculo?</translation>
        </message>
        <message>
            <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
            <translation>¿Realmente desea detener la creación de la galería?</translation>
        </message>
        <message>
            <source>Gallery</source>
            <translation>Galería</translation>
        </message>
        <message>
            <source>Kamera</source>
            <translation>Cámara</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>created with</source>
            <translation>creado con</translation>
        </message>
        <message>
            <source>Leere Auswahl</source>
            <translation>Selección vacía</translation>
        </message>
        <message>
            <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
            <translation>Ahora mismo no se muestra ningún preajuste</translation>
        </message>
        <message>
            <source>Viele Bilder zur Berechnung</source>
            <translation>Muchas imágenes que calcular</translation>
        </message>
        <message>
            <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
            <translation>Se muestran muchísimos preajustes para el explorador. ¿Realmente desea calcularlos todos?</translation>
        </message>
        <message>
            <source>Stile</source>
            <translation>Estilos</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressThread</name>
        <message>
            <source>Fortschritt</source>
            <translation>Progreso</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressWindow</name>
        <message>
            <source>Fortfahren</source>
            <translation>Continuar</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
            <translation>Se ha producido un error: lea el registro y luego continúe</translation>
        </message>
    </context>
    <context>
        <name>HDRRAWDevelopmentWindow</name>
        <message>
            <source>1st order BSpline</source>
            <translation>B-spline de primer orden</translation>
        </message>
        <message>
            <source>bilinear</source>
            <translation>Bilineal</translation>
        </message>
        <message>
            <source>cubic bspline</source>
            <translation>B-spline cúbica</translation>
        </message>
        <message>
            <source>cubic</source>
            <translation>Bicúbica</translation>
        </message>
        <message>
            <source>O-Spline</source>
            <translation>O-spline</translation>
        </message>
        <message>
            <source>sinc filter</source>
            <translation>Filtro sinc (Lanczos)</translation>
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
            <translation>Sin interpolación</translation>
        </message>
        <message>
            <source>Interpolation linear</source>
            <translation>Interpolación lineal</translation>
        </message>
        <message>
            <source>Interpolation quadratisch</source>
            <translation>Interpolación cuadrática</translation>
        </message>
        <message>
            <source>Interpolation kubisch</source>
            <translation>Interpolación cúbica</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve</source>
            <translation>Interpolación en S</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve quadratisch</source>
            <translation>Interpolación en S cuadrática</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve kubisch</source>
            <translation>Interpolación en S cúbica</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paisaje/cielo</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Calles/edificios</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Personas/animales</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Coches rápidos/fuego</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe</source>
            <translation>Revelado RAW de Keenframe</translation>
        </message>
        <message>
            <source>ImageType</source>
            <translation>Tipo de imagen</translation>
        </message>
        <message>
            <source>Tooltip Groupbox ImageType</source>
            <translation>Elija el tipo de escena que muestra la imagen</translation>
        </message>
        <message>
            <source>Tooltip ImageType Landschaft</source>
            <translation>Paisaje</translation>
        </message>
        <message>
            <source>Tooltip ImageType Architektur</source>
            <translation>Arquitectura</translation>
        </message>
        <message>
            <source>Tooltip ImageType Nachtaufnahme</source>
            <translation>Toma nocturna</translation>
        </message>
        <message>
            <source>Tooltip ImageType Portrait</source>
            <translation>Retrato</translation>
        </message>
        <message>
            <source>Tooltip ImageType alteGewölbe</source>
            <translation>Bóvedas y sótanos antiguos</translation>
        </message>
        <message>
            <source>Tooltip ImageType Innenaufnahmen</source>
            <translation>Interior</translation>
        </message>
        <message>
            <source>Tooltip ImageType Botanik</source>
            <translation>Plantas y flores</translation>
        </message>
        <message>
            <source>Tooltip ImageType Gewaesser</source>
            <translation>Agua</translation>
        </message>
        <message>
            <source>Tooltip ImageType Makroaufnahme</source>
            <translation>Macrofotografía</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Escalado</translation>
        </message>
        <message>
            <source>RAW Skalierung Groupbox</source>
            <translation>Escalar la imagen al cargarla</translation>
        </message>
        <message>
            <source>RAW Skalierung Spinbox</source>
            <translation>Tamaño de la imagen cargada en porcentaje del original</translation>
        </message>
        <message>
            <source>RAW Skalierung Methode</source>
            <translation>Filtro usado para el escalado</translation>
        </message>
        <message>
            <source>Farbraum</source>
            <translation>Espacio de color</translation>
        </message>
        <message>
            <source>RAW Farbraum Groupbox</source>
            <translation>Revela los archivos RAW en el espacio de color elegido y convierte las demás imágenes a él al cargarlas; las imágenes guardadas llevan su perfil de color</translation>
        </message>
        <message>
            <source>RAW Farbraum</source>
            <translation>Espacio de color en el que se revela o al que se convierte la imagen</translation>
        </message>
        <message>
            <source>Weißabgleich</source>
            <translation>Balance de blancos</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Groupbox</source>
            <translation>Corregir el color de la luz al cargar la imagen</translation>
        </message>
        <message>
            <source>RAW-Optionen</source>
            <translation>Opciones RAW</translation>
        </message>
        <message>
            <source>RAW Optionen Groupbox</source>
            <translation>Opciones para archivos RAW de cámara</translation>
        </message>
        <message>
            <source>automatische Optimieren</source>
            <translation>Optimización automática</translation>
        </message>
        <message>
            <source>tooltip RAW auto-Optimize </source>
            <translation>Optimizar automáticamente los datos RAW</translation>
        </message>
        <message>
            <source>automatische Drehung</source>
            <translation>Giro automático</translation>
        </message>
        <message>
            <source>RAW Exif Orientation Automatic Rotate</source>
            <translation>Girar la imagen según la orientación registrada por la cámara</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Reducción de ruido</translation>
        </message>
        <message>
            <source>RAW DeNoise Groupbox</source>
            <translation>Reducir el ruido al cargar la imagen</translation>
        </message>
        <message>
            <source>Qualität normal</source>
            <translation>Calidad normal</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality normal</source>
            <translation>Reducción de ruido normal: rápida</translation>
        </message>
        <message>
            <source>Qualität hoch</source>
            <translation>Calidad alta</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality hoch</source>
            <translation>Reducción de ruido de luminancia: conserva más detalle</translation>
        </message>
        <message>
            <source>Qualität ultra</source>
            <translation>Calidad ultra</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality ultra</source>
            <translation>Fuerte reducción de ruido de luminancia</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidez</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nítido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>suave</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeNoise Slider Schärfe</source>
            <translation>De nítido (poca reducción de ruido) a suave (mucha reducción de ruido)</translation>
        </message>
        <message>
            <source>dunkle Bilder stärker entrauschen</source>
            <translation>Reducir más el ruido en imágenes oscuras</translation>
        </message>
        <message>
            <source>RAW DeNoise dunklere Bilder</source>
            <translation>Los tonos oscuros reciben más reducción de ruido que los claros</translation>
        </message>
        <message>
            <source>Hotpixel korrigieren</source>
            <translation>Corregir píxeles calientes</translation>
        </message>
        <message>
            <source>RAW DeNoise HotPixel</source>
            <translation>Eliminar píxeles claros aislados del sensor</translation>
        </message>
        <message>
            <source>Optimierung der Belichtung</source>
            <translation>Optimización de la exposición</translation>
        </message>
        <message>
            <source>RAW Optimize Groupbox</source>
            <translation>Optimizar la exposición al cargar la imagen</translation>
        </message>
        <message>
            <source>Belichtung optimieren</source>
            <translation>Optimizar la exposición</translation>
        </message>
        <message>
            <source>RAW Optimize Belichtung optimieren</source>
            <translation>Igualar la luminosidad de las exposiciones</translation>
        </message>
        <message>
            <source>dunkle Bereiche farblich optimieren</source>
            <translation>Optimizar el color de las zonas oscuras</translation>
        </message>
        <message>
            <source>RAW Optimize Darkgrey</source>
            <translation>Levantar los tonos oscuros y realzar su color</translation>
        </message>
        <message>
            <source>Details in Lichtern extrahieren</source>
            <translation>Extraer detalle de las luces</translation>
        </message>
        <message>
            <source>RAW Optimize Lights</source>
            <translation>Recuperar detalle en las zonas claras</translation>
        </message>
        <message>
            <source>original Sensordaten verwenden (RAW)</source>
            <translation>Usar los datos originales del sensor (RAW)</translation>
        </message>
        <message>
            <source>RAW Optimize SensorData</source>
            <translation>Trabajar con los datos sin procesar del sensor de un archivo RAW</translation>
        </message>
        <message>
            <source>Ausrichtung</source>
            <translation>Alineación</translation>
        </message>
        <message>
            <source>RAW Alignment Groupbox</source>
            <translation>Alinear las exposiciones al cargarlas</translation>
        </message>
        <message>
            <source>Qualität schnell</source>
            <translation>Rápida</translation>
        </message>
        <message>
            <source>Tooltip Align Quality low</source>
            <translation>Alineación rápida</translation>
        </message>
        <message>
            <source>Tooltip Align Quality normal</source>
            <translation>Alineación normal</translation>
        </message>
        <message>
            <source>Tooltip Align Quality high</source>
            <translation>Alineación precisa</translation>
        </message>
        <message>
            <source>Tooltip Align Quality Ultra</source>
            <translation>Alineación más precisa; la más lenta</translation>
        </message>
        <message>
            <source>automatischer Beschnitt ausgerichteter Bilder</source>
            <translation>Recortar automáticamente las imágenes alineadas</translation>
        </message>
        <message>
            <source>RAW automatischer Beschnitt</source>
            <translation>Cortar los bordes que la alineación deja vacíos</translation>
        </message>
        <message>
            <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
            <translation>Interpolación que reduce los artefactos de alineación</translation>
        </message>
        <message>
            <source>Verschiebung korrigieren</source>
            <translation>Corregir desplazamiento</translation>
        </message>
        <message>
            <source>RAW Align Verschiebung</source>
            <translation>Corregir un desplazamiento entre las exposiciones</translation>
        </message>
        <message>
            <source>Kamerarotation korrigieren</source>
            <translation>Corregir rotación de la cámara</translation>
        </message>
        <message>
            <source>RAW Align Rotate</source>
            <translation>Corregir una rotación o un zoom de la cámara entre las exposiciones</translation>
        </message>
        <message>
            <source>Kamerazoom korrigieren</source>
            <translation>Corregir zoom de la cámara</translation>
        </message>
        <message>
            <source>Bewegung/ Scherung/ Drehung korrigieren</source>
            <translation>Corregir movimiento/ cizalla/ rotación</translation>
        </message>
        <message>
            <source>RAW Align Ghosting/Details</source>
            <translation>Corregir movimiento local, cizalla y rotación</translation>
        </message>
        <message>
            <source>Mikrodetails korrigieren</source>
            <translation>Corregir microdetalles</translation>
        </message>
        <message>
            <source>RAW Align Mikrodetails</source>
            <translation>Alinear los detalles más finos</translation>
        </message>
        <message>
            <source>Genauigkeit</source>
            <translation>Precisión</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>RAW Align Genauigkeit Slider</source>
            <translation>Precisión de la alineación</translation>
        </message>
        <message>
            <source>Suchradius</source>
            <translation>Radio de búsqueda</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>RAW Align Suchradius Slider</source>
            <translation>Hasta dónde busca la alineación</translation>
        </message>
        <message>
            <source>genetischen Algorithmus verwenden</source>
            <translation>Usar el algoritmo genético</translation>
        </message>
        <message>
            <source>RAW genetischer Algorithmus</source>
            <translation>Buscar la alineación con un algoritmo genético</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Antifantasmas</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Eliminar fantasmas de objetos en movimiento al cargar las imágenes</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Usar el método local</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Evaluar el movimiento zona por zona</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Tipo de escena para el método local</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Intensidad del antifantasmas</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Nitidez de las máscaras antifantasmas</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>Panorama de 360°</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>La imagen es un panorama de 360° cuyos bordes izquierdo y derecho se unen</translation>
        </message>
        <message>
            <source>RAW auf Standardwerte zurücksetzen</source>
            <translation>Restablecer todas las opciones a sus valores predeterminados</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Mostrar siempre esta ventana</translation>
        </message>
        <message>
            <source>Tooltip Fenster immer anzeigen</source>
            <translation>Mostrar esta ventana antes de cargar cada imagen</translation>
        </message>
        <message>
            <source>RAW Bestätigen</source>
            <translation>Confirmar y continuar</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe Topic</source>
            <translation>&lt;b&gt;Revelado RAW&lt;/b&gt;&lt;br/&gt;</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe VERSION_NORMAL</source>
            <translation>Elija cómo se preparan las imágenes al cargarse: el espacio de color en que se grabaron y el balance de blancos de la luz. Las opciones se aplican a toda imagen que se cargue a partir de ahora.</translation>
        </message>
        <message>
            <source>automatisch</source>
            <translation>automático</translation>
        </message>
        <message>
            <source>Kerzenschein</source>
            <translation>Luz de vela</translation>
        </message>
        <message>
            <source>Glühbirne 60 Watt</source>
            <translation>Bombilla de 60 vatios</translation>
        </message>
        <message>
            <source>Glühbirne 100 Watt</source>
            <translation>Bombilla de 100 vatios</translation>
        </message>
        <message>
            <source>Glühbirne 200 Watt</source>
            <translation>Bombilla de 200 vatios</translation>
        </message>
        <message>
            <source>Halogenlampe</source>
            <translation>Lámpara halógena</translation>
        </message>
        <message>
            <source>Leuchtstofflampe</source>
            <translation>Fluorescente</translation>
        </message>
        <message>
            <source>Morgen-/Abendsonne</source>
            <translation>Sol de mañana/tarde</translation>
        </message>
        <message>
            <source>Vor-/Nachmittagssonne</source>
            <translation>Sol de media mañana/tarde</translation>
        </message>
        <message>
            <source>Mittagssonne</source>
            <translation>Sol de mediodía</translation>
        </message>
        <message>
            <source>bedeckter Himmel</source>
            <translation>Cielo nublado</translation>
        </message>
        <message>
            <source>Nebel</source>
            <translation>Niebla</translation>
        </message>
        <message>
            <source>Blauer Himmel (Schatten)</source>
            <translation>Cielo azul (sombra)</translation>
        </message>
        <message>
            <source>nördliches Himmelslicht</source>
            <translation>Luz del cielo norte</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Listbox</source>
            <translation>Elija la luz con la que se tomó la imagen</translation>
        </message>
        <message>
            <source>Farbtemperatur</source>
            <translation>Temperatura de color</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Temperatur Slider</source>
            <translation>Temperatura de color de la luz en kelvin; haga clic o arrastre en la franja de abajo para elegirla</translation>
        </message>
    </context>
    <context>
        <name>HDRRawformatWindow</name>
        <message>
            <source>Rawformat Window Title</source>
            <translation>Cámaras compatibles</translation>
        </message>
        <message>
            <source>Hersteller:</source>
            <translation>Fabricante:</translation>
        </message>
        <message>
            <source>Tooltip Hersteller wählen</source>
            <translation>Mostrar solo las cámaras de un fabricante</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Abrir en el navegador</translation>
        </message>
        <message>
            <source>Tooltip Rawformat im Browser öffnen</source>
            <translation>Abrir esta lista en el navegador web, por ejemplo para imprimirla</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Rawformat Window verlassen</source>
            <translation>Cerrar la lista de cámaras</translation>
        </message>
        <message>
            <source>alle Hersteller</source>
            <translation>todos los fabricantes</translation>
        </message>
        <message>
            <source>Rawformat Title</source>
            <translation>Cámaras cuyos archivos RAW revela Keenframe</translation>
        </message>
        <message>
            <source>Suchfilter</source>
            <translation>Filtro</translation>
        </message>
    </context>
    <context>
        <name>HDRShortcutWindow</name>
        <message>
            <source>Shortcut Window Title</source>
            <translation>Atajos de teclado</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Abrir en el navegador</translation>
        </message>
        <message>
            <source>Tooltip im Browser öffnen</source>
            <translation>Abre esta lista en el navegador web para imprimirla</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Shortcut Window verlassen</source>
            <translation>Cerrar la lista de atajos</translation>
        </message>
        <message>
            <source>KEY_Shift</source>
            <translation>Mayús</translation>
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
            <translation>Supr</translation>
        </message>
        <message>
            <source>KEY_Space</source>
            <translation>Espacio</translation>
        </message>
        <message>
            <source>KEY_Enter</source>
            <translation>Intro</translation>
        </message>
        <message>
            <source>KEY_Home</source>
            <translation>Inicio</translation>
        </message>
        <message>
            <source>KEY_End</source>
            <translation>Fin</translation>
        </message>
        <message>
            <source>Shortcut Title</source>
            <translation>Atajos de teclado de Keenframe</translation>
        </message>
        <message>
            <source>Category [Menu]</source>
            <translation>Comandos de menú</translation>
        </message>
        <message>
            <source>Category [Other]</source>
            <translation>Ver</translation>
        </message>
        <message>
            <source>Category [HistoryViewer]</source>
            <translation>Explorador del historial</translation>
        </message>
        <message>
            <source>Category [StencilPainter]</source>
            <translation>Ventana de retoque</translation>
        </message>
        <message>
            <source>Category [CropWindow]</source>
            <translation>Ventana de recorte</translation>
        </message>
        <message>
            <source>[Menu]newprojectact</source>
            <translation>Página de inicio</translation>
        </message>
        <message>
            <source>[Menu]openProjectAct</source>
            <translation>Abrir proyecto</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAct</source>
            <translation>Guardar proyecto</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAsAct</source>
            <translation>Guardar proyecto como</translation>
        </message>
        <message>
            <source>[Menu]loadImageAct</source>
            <translation>Cargar imagen individual</translation>
        </message>
        <message>
            <source>[Menu]saveResultImageAct</source>
            <translation>Guardar imagen final</translation>
        </message>
        <message>
            <source>[Menu]sendResultImageToAct</source>
            <translation>Abrir la imagen final externamente</translation>
        </message>
        <message>
            <source>[Menu]setUndoAct</source>
            <translation>Fijar punto de deshacer</translation>
        </message>
        <message>
            <source>[Menu]timelineWindowAct</source>
            <translation>Línea de tiempo</translation>
        </message>
        <message>
            <source>[Menu]exitAct</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>[Menu]postProcessingAct</source>
            <translation>Mapeo tonal/posprocesado</translation>
        </message>
        <message>
            <source>[Menu]rawDevelopmentAct</source>
            <translation>Revelado RAW</translation>
        </message>
        <message>
            <source>[Menu]restoreDefaultWindowStateAct</source>
            <translation>Restablecer ventanas</translation>
        </message>
        <message>
            <source>[Menu]propertiesAct</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>[Menu]homepageAct</source>
            <translation>Sitio web</translation>
        </message>
        <message>
            <source>[Menu]aboutAct</source>
            <translation>Acerca de Keenframe</translation>
        </message>
        <message>
            <source>[Menu]showExifAct</source>
            <translation>Mostrar EXIF</translation>
        </message>
        <message>
            <source>[Menu]showHistogramMenuAct</source>
            <translation>Mostrar histograma</translation>
        </message>
        <message>
            <source>[Menu]showFullscreenAct</source>
            <translation>Mostrar/ocultar interfaz</translation>
        </message>
        <message>
            <source>[Menu]frameColorAct</source>
            <translation>Color del marco</translation>
        </message>
        <message>
            <source>[Other]zoomIn</source>
            <translation>Acercar</translation>
        </message>
        <message>
            <source>[Other]zoomOut</source>
            <translation>Alejar</translation>
        </message>
        <message>
            <source>[Other]zoomActualSize</source>
            <translation>Tamaño real (1:1)</translation>
        </message>
        <message>
            <source>[Other]magnifierLock</source>
            <translation>Bloquear la lupa</translation>
        </message>
        <message>
            <source>[Menu]createExposureSeriesAct</source>
            <translation>Crear serie de exposiciones</translation>
        </message>
        <message>
            <source>[Menu]exportExposureSeriesAct</source>
            <translation>Exportar serie de exposiciones</translation>
        </message>
        <message>
            <source>KEY_PgU</source>
            <translation>Re Pág</translation>
        </message>
        <message>
            <source>KEY_PgD</source>
            <translation>Av Pág</translation>
        </message>
        <message>
            <source>KEY_Up</source>
            <translation>Flecha arriba</translation>
        </message>
        <message>
            <source>KEY_Down</source>
            <translation>Flecha abajo</translation>
        </message>
        <message>
            <source>KEY_Left</source>
            <translation>Flecha izquierda</translation>
        </message>
        <message>
            <source>KEY_Right</source>
            <translation>Flecha derecha</translation>
        </message>
        <message>
            <source>[HistoryViewer]previousPage</source>
            <translation>Página anterior</translation>
        </message>
        <message>
            <source>[HistoryViewer]nextPage</source>
            <translation>Página siguiente</translation>
        </message>
        <message>
            <source>[HistoryViewer]toStart</source>
            <translation>Ir a la primera entrada</translation>
        </message>
        <message>
            <source>[HistoryViewer]toEnd</source>
            <translation>Ir a la última entrada</translation>
        </message>
        <message>
            <source>[HistoryViewer]toPrev</source>
            <translation>Entrada anterior</translation>
        </message>
        <message>
            <source>[HistoryViewer]toNext</source>
            <translation>Entrada siguiente</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomIn</source>
            <translation>Acercar</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomOut</source>
            <translation>Alejar</translation>
        </message>
        <message>
            <source>[StencilPainter]moveLeft</source>
            <translation>Mover la corrección a la izquierda</translation>
        </message>
        <message>
            <source>[StencilPainter]moveRight</source>
            <translation>Mover la corrección a la derecha</translation>
        </message>
        <message>
            <source>[StencilPainter]moveUp</source>
            <translation>Mover la corrección hacia arriba</translation>
        </message>
        <message>
            <source>[StencilPainter]moveDown</source>
            <translation>Mover la corrección hacia abajo</translation>
        </message>
        <message>
            <source>[StencilPainter]selectPrevious</source>
            <translation>Seleccionar la corrección anterior</translation>
        </message>
        <message>
            <source>[StencilPainter]selectNext</source>
            <translation>Seleccionar la corrección siguiente</translation>
        </message>
        <message>
            <source>[StencilPainter]enableStencils</source>
            <translation>Activar/desactivar las correcciones</translation>
        </message>
        <message>
            <source>[StencilPainter]newStencil</source>
            <translation>Nueva corrección</translation>
        </message>
        <message>
            <source>[StencilPainter]deleteSelected</source>
            <translation>Eliminar la corrección seleccionada</translation>
        </message>
        <message>
            <source>[StencilPainter]sizePlus</source>
            <translation>Corrección más grande</translation>
        </message>
        <message>
            <source>[StencilPainter]sizeMinus</source>
            <translation>Corrección más pequeña</translation>
        </message>
        <message>
            <source>[CropWindow]moveLeft</source>
            <translation>Mover el recorte a la izquierda</translation>
        </message>
        <message>
            <source>[CropWindow]moveRight</source>
            <translation>Mover el recorte a la derecha</translation>
        </message>
        <message>
            <source>[CropWindow]moveUp</source>
            <translation>Mover el recorte hacia arriba</translation>
        </message>
        <message>
            <source>[CropWindow]moveDown</source>
            <translation>Mover el recorte hacia abajo</translation>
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
            <translation>Estadísticas</translation>
        </message>
        <message>
            <source>Statistic Exit</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>tooltip StatistikWindow verlassen</source>
            <translation>Cierra las estadísticas.</translation>
        </message>
    </context>
    <context>
        <name>HDRStyleSelectWindow</name>
        <message>
            <source>Interface Stil anpassen</source>
            <translation>Personalizar el estilo de la interfaz</translation>
        </message>
        <message>
            <source>Stil anpassen</source>
            <translation>Personalizar estilo</translation>
        </message>
        <message>
            <source>Tooltip ColorSelectLabel</source>
            <translation>Haga clic en un color para que sea el color principal de la interfaz.</translation>
        </message>
        <message>
            <source>Tooltip ColorLabel</source>
            <translation>El color principal elegido.</translation>
        </message>
        <message>
            <source>helles Design</source>
            <translation>diseño claro</translation>
        </message>
        <message>
            <source>Tooltip helles Design</source>
            <translation>Usa un fondo claro en lugar de uno oscuro.</translation>
        </message>
        <message>
            <source>rundes Design</source>
            <translation>diseño redondeado</translation>
        </message>
        <message>
            <source>Tooltip rundes Design</source>
            <translation>Dibuja los controles con esquinas redondeadas.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>tooltip Übernehmen</source>
            <translation>Usa el estilo elegido.</translation>
        </message>
        <message>
            <source>Verwerfen</source>
            <translation>Descartar</translation>
        </message>
        <message>
            <source>tooltip Verwerfen</source>
            <translation>Mantiene el estilo anterior.</translation>
        </message>
    </context>
    <context>
        <name>HDRTimelineDockWidget</name>
        <message>
            <source>tooltip Timeline-Punkt einladen</source>
            <translation>Cargar este punto de la línea de tiempo</translation>
        </message>
        <message>
            <source>tooltip Timeline-Punkt löschen</source>
            <translation>Eliminar este punto de la línea de tiempo</translation>
        </message>
        <message>
            <source>Undo-Punkt konnte nicht gelöscht werden: %1</source>
            <translation>No se pudo eliminar el punto de deshacer: %1</translation>
        </message>
        <message>
            <source>Undo-Eintrag</source>
            <translation>entrada de deshacer</translation>
        </message>
        <message>
            <source>Undo-Einträge</source>
            <translation>entradas de deshacer</translation>
        </message>
        <message>
            <source>verfügbar</source>
            <translation>disponible</translation>
        </message>
        <message>
            <source>Löschen eines Undo-Punktes</source>
            <translation>Eliminar un punto de deshacer</translation>
        </message>
        <message>
            <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
            <translation>¿Realmente desea eliminar este punto de deshacer?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sí</translation>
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
            <translation>añadir</translation>
        </message>
    </context>
    <context>
        <name>HDRWelcomeWindow</name>
        <message>
            <source>Willkommen</source>
            <translation>Bienvenida</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Mostrar siempre esta ventana</translation>
        </message>
        <message>
            <source>tooltip Checkbox immer anzeigen</source>
            <translation>Mostrar esta ventana en cada inicio</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Cerrar</translation>
        </message>
        <message>
            <source>Welcome verlassen</source>
            <translation>Cerrar la ventana de bienvenida</translation>
        </message>
    </context>
    <context>
        <name>IExposure</name>
        <message>
            <source>Kritischer Fehler</source>
            <translation>Error crítico</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>No hay memoria suficiente disponible.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>ImageHeader</name>
        <message>
            <source>Kein Dateiname angegeben</source>
            <translation>No se ha indicado ningún nombre de archivo</translation>
        </message>
        <message>
            <source>Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel).</source>
            <translation>La imagen es demasiado grande (%1 × %2 píxeles, como máximo %3 megapíxeles).</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar).</source>
            <translation>No hay memoria suficiente para %1 × %2 píxeles (se necesitan %3 GB, hay %4 GB disponibles).</translation>
        </message>
        <message>
            <source>Datei nicht gefunden</source>
            <translation>Archivo no encontrado</translation>
        </message>
        <message>
            <source>Ist ein Ordner, keine Datei</source>
            <translation>Es una carpeta, no un archivo</translation>
        </message>
        <message>
            <source>Datei kann nicht gelesen werden</source>
            <translation>No se puede leer el archivo</translation>
        </message>
        <message>
            <source>Datei ist kein Bild</source>
            <translation>El archivo no es una imagen</translation>
        </message>
        <message>
            <source>ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten.</source>
            <translation>sus %1 bytes no pueden contener una imagen de %2 × %3 píxeles.</translation>
        </message>
        <message>
            <source>ihr Bild lässt sich nicht lesen.</source>
            <translation>su imagen no se puede leer.</translation>
        </message>
        <message>
            <source>sie endet vor dem Ende des Bildes.</source>
            <translation>termina antes del final de la imagen.</translation>
        </message>
        <message>
            <source>Datei ist beschädigt oder abgeschnitten:</source>
            <translation>El archivo está dañado o cortado:</translation>
        </message>
        <message>
            <source>Datei wurde verändert, während sie gelesen wurde.</source>
            <translation>El archivo se modificó mientras se leía.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu.</source>
            <translation>Falta el decodificador del programa (kf_decode) o no se inicia; vuelva a instalar Keenframe.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht.</source>
            <translation>Falta el decodificador del programa (kf_decode) o no se inicia.</translation>
        </message>
    </context>
    <context>
        <name>PPOperators.xml</name>
        <message>
            <source>Tonemapping Fattal</source>
            <translation>Mapeo tonal (dominio del gradiente)</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelTMfattal</source>
            <translation>Comprime el rango dinámico atenuando los gradientes fuertes y conservando el detalle fino.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Radio</translation>
        </message>
        <message>
            <source>tooltip TM Radius</source>
            <translation>Tamaño del entorno que considera la compresión.</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>pequeño</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>tooltip TM Intensität</source>
            <translation>Intensidad global del mapeo tonal.</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Lichtkompression</source>
            <translation>Compresión de luces</translation>
        </message>
        <message>
            <source>tooltip TM Lichtkompression</source>
            <translation>Cuánto se comprimen las zonas claras.</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>bajo</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fuerte</translation>
        </message>
        <message>
            <source>Makrodetail</source>
            <translation>Macrodetalle</translation>
        </message>
        <message>
            <source>tooltip TM Makrodetail</source>
            <translation>Contraste de las estructuras grandes.</translation>
        </message>
        <message>
            <source>Mikrodetail</source>
            <translation>Microdetalle</translation>
        </message>
        <message>
            <source>tooltip TM Mikrodetail</source>
            <translation>Contraste de las estructuras finas.</translation>
        </message>
        <message>
            <source>Maskierung</source>
            <translation>Enmascarado</translation>
        </message>
        <message>
            <source>tooltip TM Maskierung</source>
            <translation>Intensidad del efecto según la luminosidad, de las sombras a la izquierda a las luces a la derecha.</translation>
        </message>
        <message>
            <source>tooltip LayerEffekt Combo</source>
            <translation>Cómo se superpone el resultado del operador a la imagen inferior.</translation>
        </message>
        <message>
            <source>Geometrie</source>
            <translation>Zonas</translation>
        </message>
        <message>
            <source>tooltip Geometry</source>
            <translation>Zonas de la imagen en las que actúa el operador.</translation>
        </message>
        <message>
            <source>adaptive Bildschärfe</source>
            <translation>Nitidez adaptativa</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelGradientSharpen</source>
            <translation>Enfoca a lo largo de los bordes según su gradiente y deja intactas las zonas planas.</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Radius</source>
            <translation>Anchura de los bordes que se enfocan.</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensidad</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Stärke</source>
            <translation>Cuánto se enfocan los bordes.</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>débil</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Suavizado</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Glättung</source>
            <translation>Suaviza las zonas entre bordes.</translation>
        </message>
        <message>
            <source>Artefakte</source>
            <translation>Artefactos</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Artefakt</source>
            <translation>Suprime halos y sobreoscilaciones en bordes fuertes.</translation>
        </message>
        <message>
            <source>Rauschreduktion</source>
            <translation>Reducción de ruido</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Rauschen</source>
            <translation>Evita que se enfoque el ruido.</translation>
        </message>
        <message>
            <source>Farbkorrektur</source>
            <translation>Corrección de color</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Farbkorrektur</source>
            <translation>Mantiene fieles los colores de los bordes enfocados.</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Enfocar</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelSharpen</source>
            <translation>Enfoque clásico de toda la imagen.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Stärke</source>
            <translation>Cuánto se enfoca la imagen.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Maskierung</source>
            <translation>Intensidad del enfoque según la luminosidad, de las sombras a la izquierda a las luces a la derecha.</translation>
        </message>
        <message>
            <source>lokaler Kontrast</source>
            <translation>Contraste local</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelLocalContrast</source>
            <translation>Aumenta el contraste de las estructuras del tamaño elegido.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Radius</source>
            <translation>Tamaño de las estructuras cuyo contraste aumenta.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Stärke</source>
            <translation>Cuánto aumenta el contraste local.</translation>
        </message>
        <message>
            <source>HD-Schärfe</source>
            <translation>Nitidez HD</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDSharpen</source>
            <translation>Enfoque que conserva el detalle y recupera la textura fina.</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Stärke</source>
            <translation>Cuánto detalle se añade.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Calidad</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Qualität</source>
            <translation>Más calidad examina más vecinos y tarda más.</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>rápido</translation>
        </message>
        <message>
            <source>HD-Luminanzschärfe</source>
            <translation>Nitidez HD de luminancia</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDLumSharpen</source>
            <translation>Enfoque que conserva el detalle, solo de la luminosidad, sin franjas de color.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Stärke</source>
            <translation>Cuánto detalle se añade.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Qualität</source>
            <translation>Más calidad examina más vecinos y tarda más.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Reducir la trepidación</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelKernelSharpen</source>
            <translation>Corrige un ligero desenfoque de toda la imagen, por trepidación o un objetivo blando.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Radius</source>
            <translation>Tamaño del desenfoque que se corrige.</translation>
        </message>
        <message>
            <source>Reserve</source>
            <translation>Reservado</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Reserve</source>
            <translation>No se usa.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Stärke</source>
            <translation>Cuánto de la corrección se aplica.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finura</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Feinheit</source>
            <translation>Estrecha el desenfoque corregido, para un detalle más fino.</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grueso</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fino</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Qualität</source>
            <translation>Más iteraciones dan una corrección más exacta y tardan más.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Artefakte</source>
            <translation>Limita la sobreoscilación más allá del rango de luminosidad local.</translation>
        </message>
        <message>
            <source>Rauschen</source>
            <translation>Ruido</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Rauschen</source>
            <translation>Cuánto ruido deja intacto la corrección.</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>poco</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>mucho</translation>
        </message>
        <message>
            <source>Farbkontrast</source>
            <translation>Contraste de color</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelColorContrast</source>
            <translation>Aumenta el contraste entre colores vecinos.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Radius</source>
            <translation>Tamaño de las estructuras cuyo contraste de color aumenta.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Stärke</source>
            <translation>Cuánto aumenta el contraste de color.</translation>
        </message>
        <message>
            <source>HD-Rauschreduktion Luminanz</source>
            <translation>Reducción HD de ruido de luminancia</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelDeNoiseLumHD</source>
            <translation>Elimina el ruido de luminosidad conservando bordes y textura fina.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Stärke</source>
            <translation>Cuánto ruido se elimina.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Qualität</source>
            <translation>Más calidad examina más vecinos y tarda más.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Maskierung</source>
            <translation>Intensidad del enfoque según la luminosidad, de las sombras a la izquierda a las luces a la derecha.</translation>
        </message>
    </context>
    <context>
        <name>PPPreset</name>
        <message>
            <source>Natürlich klar</source>
            <translation>Natural nítido</translation>
        </message>
        <message>
            <source>Natürlich sanft</source>
            <translation>Natural suave</translation>
        </message>
        <message>
            <source>Surreal Tiefe</source>
            <translation>Profundidad surrealista</translation>
        </message>
        <message>
            <source>Surreal Glanz</source>
            <translation>Brillo surrealista</translation>
        </message>
        <message>
            <source>Landschaft Weite</source>
            <translation>Paisaje amplio</translation>
        </message>
        <message>
            <source>Landschaft Detail</source>
            <translation>Paisaje detallado</translation>
        </message>
        <message>
            <source>Architektur Linien</source>
            <translation>Líneas de arquitectura</translation>
        </message>
        <message>
            <source>Architektur Struktur</source>
            <translation>Estructura de arquitectura</translation>
        </message>
        <message>
            <source>Portrait weich</source>
            <translation>Retrato suave</translation>
        </message>
        <message>
            <source>Portrait klar</source>
            <translation>Retrato nítido</translation>
        </message>
        <message>
            <source>Künstlerisch Kontrast</source>
            <translation>Contraste artístico</translation>
        </message>
        <message>
            <source>Künstlerisch Schärfe</source>
            <translation>Nitidez artística</translation>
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
            <translation>Infrarrojo</translation>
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
            <translation>Proceso cruzado</translation>
        </message>
        <message>
            <source>Indian Summer</source>
            <translation>Veranillo indio</translation>
        </message>
    </context>
    <context>
        <name>PPPresetCategory</name>
        <message>
            <source>user</source>
            <translation>Usuario</translation>
        </message>
        <message>
            <source>natural</source>
            <translation>Natural</translation>
        </message>
        <message>
            <source>surreal</source>
            <translation>Surrealista</translation>
        </message>
        <message>
            <source>landscape</source>
            <translation>Paisaje</translation>
        </message>
        <message>
            <source>architecture</source>
            <translation>Arquitectura</translation>
        </message>
        <message>
            <source>portrait</source>
            <translation>Retrato</translation>
        </message>
        <message>
            <source>artistic</source>
            <translation>Artístico</translation>
        </message>
        <message>
            <source>style</source>
            <translation>Estilo</translation>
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
            <translation>Posprocesado</translation>
        </message>
        <message>
            <source>Nachbearbeitung: %1</source>
            <translation>Posprocesado: %1</translation>
        </message>
        <message>
            <source>Bildeinstellungen</source>
            <translation>Ajustes de imagen</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Reducción de ruido</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Enfoque</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Cargando la imagen</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Guardando el mapa de profundidad</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Guardando la máscara</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Revelado RAW</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Guardando el proyecto</translation>
        </message>
        <message>
            <source>Undo-Daten bereinigen</source>
            <translation>Limpiando los datos de deshacer</translation>
        </message>
        <message>
            <source>Verlauf aktualisieren</source>
            <translation>Actualizando el historial</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Cargando el proyecto</translation>
        </message>
        <message>
            <source>Bild speichern</source>
            <translation>Guardando la imagen</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Procesamiento por lotes</translation>
        </message>
        <message>
            <source>Neuberechnung</source>
            <translation>Recálculo</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Crear serie de exposiciones</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Exportar serie de exposiciones</translation>
        </message>
        <message>
            <source>Video</source>
            <translation>Vídeo</translation>
        </message>
        <message>
            <source>Bildsequenz Stapeln</source>
            <translation>Apilando la secuencia de imágenes</translation>
        </message>
        <message>
            <source>Web-Animation</source>
            <translation>Animación web</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Initialisiere System</source>
            <translation>Inicializando el sistema</translation>
        </message>
    </context>
    <context>
        <name>Statistic</name>
        <message>
            <source>Statistik</source>
            <translation>Estadísticas</translation>
        </message>
        <message>
            <source>Programmstarts</source>
            <translation>Inicios del programa</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Carga y guardado</translation>
        </message>
        <message>
            <source>Einzelbilder eingeladen</source>
            <translation>Imágenes individuales cargadas</translation>
        </message>
        <message>
            <source>Ergebnisbilder gespeichert</source>
            <translation>Imágenes finales guardadas</translation>
        </message>
        <message>
            <source>Bestehende Projekte eingeladen</source>
            <translation>Proyectos existentes cargados</translation>
        </message>
        <message>
            <source>Neue Projekte angelegt</source>
            <translation>Proyectos nuevos creados</translation>
        </message>
        <message>
            <source>Größte geladene Bilddatei (in Megapixel)</source>
            <translation>Mayor imagen cargada (en megapíxeles)</translation>
        </message>
        <message>
            <source>An externe Programme übertragene Bilddateien</source>
            <translation>Imágenes entregadas a programas externos</translation>
        </message>
        <message>
            <source>Vom Plugin importierte Bilddateien</source>
            <translation>Imágenes importadas del plug-in</translation>
        </message>
        <message>
            <source>Gesicherte Wiederherstellungspunkte</source>
            <translation>Puntos de restauración guardados</translation>
        </message>
        <message>
            <source>Geladene Wiederherstellungspunkte</source>
            <translation>Puntos de restauración cargados</translation>
        </message>
        <message>
            <source>Einzelbilder per Drag &amp; Drop geladen</source>
            <translation>Imágenes individuales cargadas arrastrando</translation>
        </message>
        <message>
            <source>Projekte per Drag &amp; Drop geladen</source>
            <translation>Proyectos cargados arrastrando</translation>
        </message>
        <message>
            <source>Ordner per Drag &amp; Drop geladen</source>
            <translation>Carpetas cargadas arrastrando</translation>
        </message>
        <message>
            <source>Post-Processing &amp; Voreinstellungen</source>
            <translation>Posprocesado y preajustes</translation>
        </message>
        <message>
            <source>Aufwendigste Berechnung (in Sekunden)</source>
            <translation>Cálculo más largo (en segundos)</translation>
        </message>
        <message>
            <source>Voreinstellungen erzeugt</source>
            <translation>Preajustes creados</translation>
        </message>
        <message>
            <source>Voreinstellungen gelöscht</source>
            <translation>Preajustes eliminados</translation>
        </message>
        <message>
            <source>Voreinstellungen umbenannt</source>
            <translation>Preajustes renombrados</translation>
        </message>
        <message>
            <source>Modulnutzung</source>
            <translation>Uso de los módulos</translation>
        </message>
        <message>
            <source>Bilddaten-Browser geöffnet</source>
            <translation>Explorador de imágenes abierto</translation>
        </message>
        <message>
            <source>EXIF-Informationen geöffnet</source>
            <translation>Información EXIF abierta</translation>
        </message>
        <message>
            <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
            <translation>Corrección de arañazos y sensor abierta</translation>
        </message>
        <message>
            <source>Verlaufs-Browser geöffnet</source>
            <translation>Explorador del historial abierto</translation>
        </message>
        <message>
            <source>Grenzpixelanzeige angesehen</source>
            <translation>Vista de recorte de píxeles consultada</translation>
        </message>
        <message>
            <source>Einstellungen geöffnet</source>
            <translation>Ajustes abiertos</translation>
        </message>
        <message>
            <source>Benchmark geöffnet</source>
            <translation>Benchmark abierto</translation>
        </message>
        <message>
            <source>Hilfe geöffnet</source>
            <translation>Ayuda abierta</translation>
        </message>
        <message>
            <source>Homepage aufgerufen</source>
            <translation>Sitio web visitado</translation>
        </message>
        <message>
            <source>Updatepage aufgerufen</source>
            <translation>Página de actualizaciones visitada</translation>
        </message>
        <message>
            <source>Info-Fenster angezeigt</source>
            <translation>Ventana Acerca de mostrada</translation>
        </message>
        <message>
            <source>Fenster zurückgesetzt</source>
            <translation>Ventanas restablecidas</translation>
        </message>
        <message>
            <source>Zusatzfunktionen</source>
            <translation>Funciones adicionales</translation>
        </message>
        <message>
            <source>Eingangsbilddaten zugeschnitten</source>
            <translation>Imágenes de origen recortadas</translation>
        </message>
        <message>
            <source>Belichtungsreihe horizontal gespiegelt</source>
            <translation>Serie de exposiciones reflejada horizontalmente</translation>
        </message>
        <message>
            <source>Belichtungsreihe vertikal gespiegelt</source>
            <translation>Serie de exposiciones volteada verticalmente</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach links rotiert</source>
            <translation>Serie de exposiciones girada a la izquierda</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach rechts rotiert</source>
            <translation>Serie de exposiciones girada a la derecha</translation>
        </message>
        <message>
            <source>Megapixel/Sekunde</source>
            <translation>megapíxeles/segundo</translation>
        </message>
    </context>
    <context>
        <name>WindowsRegistryHelper</name>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Archivo de proyecto Keenframe</translation>
        </message>
        <message>
            <source>Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.</source>
            <translation>error al actualizar la base de datos de registro para la clave '%1'.</translation>
        </message>
        <message>
            <source>Fehler beim Eintragen des Dateityps</source>
            <translation>Error al establecer los valores del registro</translation>
        </message>
    </context>
    <context>
        <name>_QListWidget</name>
        <message>
            <source>aktivieren</source>
            <translation>activar</translation>
        </message>
        <message>
            <source>deaktivieren</source>
            <translation>desactivar</translation>
        </message>
        <message>
            <source>m_pFilterAllActivateAct</source>
            <translation>Activar todos</translation>
        </message>
        <message>
            <source>m_pFilterAllToggleAct</source>
            <translation>Activar todos hasta este</translation>
        </message>
        <message>
            <source>m_pFilterAllSingleAct</source>
            <translation>Activar solo este</translation>
        </message>
        <message>
            <source>m_pFilterAllDeactivateAct</source>
            <translation>Desactivar todos</translation>
        </message>
        <message>
            <source>kopieren</source>
            <translation>copia</translation>
        </message>
        <message>
            <source>zurücksetzen</source>
            <translation>restablecer</translation>
        </message>
        <message>
            <source>zum Listenanfang</source>
            <translation>al principio</translation>
        </message>
        <message>
            <source>zum Listenende</source>
            <translation>al final</translation>
        </message>
        <message>
            <source>entfernen</source>
            <translation>quitar</translation>
        </message>
        <message>
            <source>alle entfernen</source>
            <translation>quitar todos</translation>
        </message>
    </context>
    <context>
        <name>_QListWidgetWithContextMenu</name>
        <message>
            <source>zurücksetzen</source>
            <translation>restablecer</translation>
        </message>
    </context>
    <context>
        <name>_QPreviewLabel</name>
        <message>
            <source>Minuten</source>
            <translation>minutos</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>segundos</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minuto</translation>
        </message>
        <message>
            <source>Bitte einen Moment Geduld</source>
            <translation>Espere un momento</translation>
        </message>
        <message>
            <source>ESC zum abbrechen</source>
            <translation>Pulse ESC para cancelar</translation>
        </message>
        <message>
            <source>Vorschaubilder werden erzeugt</source>
            <translation>Creando las vistas previas</translation>
        </message>
        <message>
            <source>Galerie wird erstellt</source>
            <translation>Creando la galería</translation>
        </message>
        <message>
            <source>verbleibende Berechnungszeit</source>
            <translation>Tiempo restante</translation>
        </message>
    </context>
</TS>
