<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="de_DE">
    <context>
        <name>Benchmark</name>
        <message>
            <source>%1 logische Kerne</source>
            <translation>%1 core logici</translation>
        </message>
        <message>
            <source>dd.MM.yyyy</source>
            <comment>date format</comment>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>Brillanz</source>
            <translation>Brillantezza</translation>
        </message>
        <message>
            <source>Dunst reduzieren</source>
            <translation>Riduzione foschia</translation>
        </message>
        <message>
            <source>Optimieren &amp; Schärfe</source>
            <translation>Ottimizza e rendi nitido</translation>
        </message>
        <message>
            <source>Porträtschärfe</source>
            <translation>Nitidezza ritratto</translation>
        </message>
        <message>
            <source>Verwacklung/Unschärfe</source>
            <translation>Mosso / sfocatura</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Ihr Ergebnis</source>
            <translation>Il tuo risultato</translation>
        </message>
        <message>
            <source>Marks</source>
            <translation>Segni</translation>
        </message>
    </context>
    <context>
        <name>CCompareDockWidget</name>
        <message>
            <source>Compare Window</source>
            <translation>Finestra di confronto</translation>
        </message>
        <message>
            <source>tooltip Compare Window Vertikal</source>
            <translation>Divisione verticale: l'originale a sinistra, il risultato a destra</translation>
        </message>
        <message>
            <source>tooltip Compare Window Horizontal</source>
            <translation>Divisione orizzontale: l'originale sopra, il risultato sotto</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal1</source>
            <translation>Divisione diagonale dall'alto a destra al basso a sinistra</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal2</source>
            <translation>Divisione diagonale dall'alto a sinistra al basso a destra</translation>
        </message>
        <message>
            <source>tooltip Compare Window Buffer Flip</source>
            <translation>Scambia i due lati della divisione</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Toggle</source>
            <translation>Evidenzia i pixel la cui luminosità è compresa tra le due soglie</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Mode</source>
            <translation>Scegli come mostrare i pixel evidenziati</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Thresholds</source>
            <translation>Trascina le due soglie dell'intervallo evidenziato; doppio clic su una soglia per ripristinarla</translation>
        </message>
    </context>
    <context>
        <name>CCropWindow</name>
        <message>
            <source>Crop Window Title</source>
            <translation>Ritaglio e didascalia</translation>
        </message>
        <message>
            <source>Crop Window Exposure Series Title</source>
            <translation>Ritaglia la serie di esposizioni</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset Aspect Ratio</source>
            <translation>Riporta la cornice alla più grande del formato scelto.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio</source>
            <translation>Formato della cornice di ritaglio: libero, quello dell'immagine, i tuoi valori o un formato foto, pellicola, carta o schermo.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value A</source>
            <translation>Larghezza del tuo formato personalizzato (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value B</source>
            <translation>Altezza del tuo formato personalizzato (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines None</source>
            <translation>Nessuna guida di composizione.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
            <translation>Sezione aurea: linee guida al 38,2 % e al 61,8 % della cornice.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines Drittel</source>
            <translation>Regola dei terzi: linee guida a un terzo e a due terzi della cornice.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral</source>
            <translation>Spirale aurea con i suoi rettangoli aurei.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Center Marking</source>
            <translation>Segna il centro della cornice.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
            <translation>Rifletti la spirale aurea da sinistra a destra.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
            <translation>Rifletti la spirale aurea dall'alto in basso.</translation>
        </message>
        <message>
            <source>Texteingabe</source>
            <translation>Didascalia</translation>
        </message>
        <message>
            <source>tooltip Crop Window SubTitle</source>
            <translation>Testo stampato nell'immagine salvata.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Background</source>
            <translation>Scurisci un riquadro dietro la didascalia.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Small</source>
            <translation>Didascalia piccola.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Normal</source>
            <translation>Didascalia media.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Large</source>
            <translation>Didascalia grande.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Bottom</source>
            <translation>Didascalia sul bordo inferiore.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Top</source>
            <translation>Didascalia sul bordo superiore.</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Ripristina</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset</source>
            <translation>Ripristina tutte le impostazioni di questa finestra.</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Salva</translation>
        </message>
        <message>
            <source>tooltip Crop Window Speichern</source>
            <translation>Salva l'immagine con questo ritaglio e questa didascalia.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Applica</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Übernehmen</source>
            <translation>Ritaglia le immagini della serie a questa cornice.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>tooltip Crop Window Abbrechen</source>
            <translation>Chiudi la finestra senza salvare.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Abbrechen</source>
            <translation>Chiudi la finestra senza ritagliare.</translation>
        </message>
        <message>
            <source>(hoch)</source>
            <translation>(verticale)</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free</source>
            <translation>Libero</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB_Fixed</source>
            <translation>Formato dell'immagine</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB</source>
            <translation>Formato personalizzato</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Foto</source>
            <translation>Foto</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
            <translation>Medio formato 6 x 4,5</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
            <translation>Medio formato 6 x 6</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
            <translation>Medio formato 6 x 7</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Gross</source>
            <translation>Medio formato 6 x 9</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Pocket_Film</source>
            <translation>Pellicola Pocket</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Instamatic_Filme</source>
            <translation>Pellicola Instamatic</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
            <translation>Mezzo formato 35 mm</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Minox_Filme</source>
            <translation>Pellicola Minox</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Portraet</source>
            <translation>Rapporto</translation>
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
            <translation>Sezione aurea</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte</source>
            <translation>Cartolina</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_Gross</source>
            <translation>Cartolina grande</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US</source>
            <translation>Cartolina USA</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
            <translation>Cartolina USA grande</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Monitor</source>
            <translation>Schermo</translation>
        </message>
    </context>
    <context>
        <name>CExposureSeries</name>
        <message>
            <source>Drei (-2, 0 EV, +2)</source>
            <translation>Tre (-2, 0 EV, +2)</translation>
        </message>
        <message>
            <source>Fünf (-2 .. 0 EV .. +2)</source>
            <translation>Cinque (-2 .. 0 EV .. +2)</translation>
        </message>
        <message>
            <source>Neun (-4 .. 0 EV .. +4)</source>
            <translation>Nove (-4 .. 0 EV .. +4)</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Crea serie di esposizioni</translation>
        </message>
        <message>
            <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
            <translation>Quante esposizioni deve contenere la serie?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>wurde erfolgreich ausgerichtet</source>
            <translation>è stato allineato correttamente</translation>
        </message>
        <message>
            <source>erreichte keine Verbesserung</source>
            <translation>non ha ottenuto alcun miglioramento</translation>
        </message>
        <message>
            <source>benötigt keine Ausrichtung</source>
            <translation>non richiede allineamento</translation>
        </message>
        <message>
            <source>enthält zu wenig Information</source>
            <translation>contiene troppe poche informazioni</translation>
        </message>
        <message>
            <source>enthält einen Leerzeiger</source>
            <translation>contiene un puntatore nullo</translation>
        </message>
        <message>
            <source>nicht genug freier Speicher verfügbar</source>
            <translation>memoria libera insufficiente</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>Memoria disponibile insufficiente.</translation>
        </message>
        <message>
            <source>Glätte Geisterbildbereiche</source>
            <translation>Smussatura delle zone dei fantasmi</translation>
        </message>
        <message>
            <source>Erzeuge Luminanz-Karte</source>
            <translation>Creazione della mappa di luminanza</translation>
        </message>
        <message>
            <source>Nur ein Bild kann geladen werden.</source>
            <translation>È possibile caricare una sola immagine.</translation>
        </message>
        <message>
            <source>Bild ist kleiner als 500 × 500 Pixel.</source>
            <translation>L'immagine è più piccola di 500 × 500 pixel.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Rimozione fantasmi</translation>
        </message>
        <message>
            <source>Ermittle Geisterbilder</source>
            <translation>Rilevamento dei fantasmi</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparazione dell'immagine</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Sviluppo RAW</translation>
        </message>
        <message>
            <source>Speichere Projektdatei.</source>
            <translation>Salvataggio del file di progetto.</translation>
        </message>
        <message>
            <source>Projektdatei konnte nicht gespeichert werden.</source>
            <translation>Impossibile salvare il file di progetto.</translation>
        </message>
        <message>
            <source>Projekt gespeichert</source>
            <translation>Progetto salvato</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Anzahl der Belichtungen.</source>
            <translation>Il file di progetto non è valido: numero di esposizioni.</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Bildgröße.</source>
            <translation>Il file di progetto non è valido: dimensioni dell'immagine.</translation>
        </message>
        <message>
            <source>Projektdaten sind unvollständig: </source>
            <translation>I dati del progetto sono incompleti: </translation>
        </message>
        <message>
            <source>Projektdaten passen nicht zum gespeicherten Bild: </source>
            <translation>I dati del progetto non corrispondono all'immagine salvata: </translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: </source>
            <translation>Il file di progetto non è valido: </translation>
        </message>
        <message>
            <source>Ladevorgang</source>
            <translation>Caricamento</translation>
        </message>
        <message>
            <source>Bilder laden</source>
            <translation>Caricamento delle immagini</translation>
        </message>
        <message>
            <source>Bildsequenz stapeln</source>
            <translation>Sovrapponi sequenza di immagini</translation>
        </message>
        <message>
            <source>Welche Art von Bildern wollen Sie stapeln?</source>
            <translation>Che tipo di immagini vuoi sovrapporre?</translation>
        </message>
        <message>
            <source>Darkframes</source>
            <translation>Dark frame</translation>
        </message>
        <message>
            <source>Flatframes</source>
            <translation>Flat frame</translation>
        </message>
        <message>
            <source>Lightframes</source>
            <translation>Light frame</translation>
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
            <translation>Arrotondamento</translation>
        </message>
        <message>
            <source>Raute</source>
            <translation>Rombo</translation>
        </message>
        <message>
            <source>Rechteck</source>
            <translation>Rettangolo</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Morbido</translation>
        </message>
        <message>
            <source>Scharf</source>
            <translation>Nitido</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>Gering</source>
            <translation>Basso</translation>
        </message>
        <message>
            <source>Hoch</source>
            <translation>Alto</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Ripristina</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Rifinisci</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Elimina tutte le forme</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
            <translation>Vuoi davvero eliminare tutte le forme?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Exponent</source>
            <translation>Forma della maschera selezionata, dal rombo al rettangolo passando per l'ellisse.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Sharpness</source>
            <translation>Bordo della maschera selezionata: morbido sfuma dolcemente, nitido dà una sommità piatta e un bordo ripido.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Intensity</source>
            <translation>Quanto la maschera selezionata aggiunge o toglie l'effetto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Reset</source>
            <translation>Elimina tutte le maschere di questo effetto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Beenden</source>
            <translation>Chiudi la finestra; ogni modifica è già applicata.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Positive</source>
            <translation>Aggiungi una maschera dove l'effetto viene applicato.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Negative</source>
            <translation>Aggiungi una maschera dove l'effetto viene tolto.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert Selected</source>
            <translation>Trasforma la maschera selezionata da aggiunta a rimozione o viceversa.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Duplicate Selected</source>
            <translation>Copia la maschera selezionata al centro dell'immagine.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Delete Selected</source>
            <translation>Elimina la maschera selezionata.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert All</source>
            <translation>Inverti ogni maschera.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries None</source>
            <translation>Mostra l'immagine senza la maschera.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries Single</source>
            <translation>Mostra la maschera della forma selezionata o sotto il puntatore.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries All</source>
            <translation>Mostra la maschera di tutte le forme.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Next Geometry</source>
            <translation>Seleziona la maschera successiva.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Previous Geometry</source>
            <translation>Seleziona la maschera precedente.</translation>
        </message>
        <message>
            <source>Geometry Painter</source>
            <translation>Forme della maschera</translation>
        </message>
    </context>
    <context>
        <name>CRawModule</name>
        <message>
            <source>Raw Adjust Window</source>
            <translation>Regolazione RAW</translation>
        </message>
        <message>
            <source>Unbearbeitet</source>
            <translation>Non modificato</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Defaults</source>
            <translation>Riporta ogni valore al predefinito</translation>
        </message>
        <message>
            <source>Anwenden</source>
            <translation>Applica</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Anwenden</source>
            <translation>Sviluppa ogni esposizione della serie con questi valori</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Schließen</source>
            <translation>Chiudi la finestra senza sviluppare</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Ripristina impostazioni</translation>
        </message>
        <message>
            <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
            <translation>Riportare tutte le impostazioni ai valori predefiniti?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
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
            <translation>Adatta automaticamente</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window DistortionAutofit</source>
            <translation>Adatta automaticamente l'immagine corretta alla cornice</translation>
        </message>
        <message>
            <source>360-Grad Panorama-Modus</source>
            <translation>Modalità panorama a 360 gradi</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window PanoramaMode</source>
            <translation>Tratta l'immagine come un panorama a 360 gradi i cui bordi sinistro e destro si uniscono</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleControls</name>
        <message>
            <source>tooltip Raw Adjust Window Grid</source>
            <translation>Mostra una griglia sull'anteprima per valutare le linee</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation>Dimensione</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Size</source>
            <translation>Spaziatura delle linee della griglia</translation>
        </message>
        <message>
            <source>Sichtbarkeit</source>
            <translation>Visibilità</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Visibility</source>
            <translation>Opacità delle linee della griglia</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colore</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
            <translation>Preleva un grigio neutro nell'anteprima per impostare il bilanciamento del bianco</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
            <translation>Ripristina il colore del bilanciamento del bianco</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Group Defaults</source>
            <translation>Riporta i valori di questo gruppo ai predefiniti</translation>
        </message>
        <message>
            <source>Bereich zurücksetzen</source>
            <translation>Ripristina gruppo</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
            <translation>Riportare le impostazioni di questo gruppo ai valori predefiniti?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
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
            <translation>Immagine master</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleOptions</name>
        <message>
            <source>tooltip Raw Adjust Window Preview Mode</source>
            <translation>Modalità anteprima: sviluppa l'anteprima ridotta (veloce); disattivata: l'immagine intera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Smooth Transform</source>
            <translation>Visualizzazione morbida dell'immagine scalata</translation>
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
            <translation>Zoom dall'immagine adattata fino a dieci pixel dello schermo per pixel dell'immagine</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleProfileControls</name>
        <message>
            <source>Unbekannte Kamera</source>
            <translation>Fotocamera sconosciuta</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Profile</source>
            <translation>Ripristina i valori memorizzati nel profilo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window List Of Profiles</source>
            <translation>Profili fotocamera: valori memorizzati per fotocamera</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Save Profile</source>
            <translation>Salva i valori correnti nel profilo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Set Auto Profile</source>
            <translation>Scegli il profilo della fotocamera che ha scattato questa immagine</translation>
        </message>
        <message>
            <source>Profile (%1):</source>
            <translation>Profili (%1):</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Ripristina impostazioni</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
            <translation>Ripristinare le impostazioni ai valori memorizzati?</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Salva impostazioni</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen gespeichert werden?</source>
            <translation>Salvare le impostazioni?</translation>
        </message>
        <message>
            <source>Profil speichern</source>
            <translation>Salva profilo</translation>
        </message>
        <message>
            <source>Soll das Profil gespeichert werden?</source>
            <translation>Salvare il profilo?</translation>
        </message>
        <message>
            <source>Das Profil konnte nicht gespeichert werden:
%1</source>
            <translation>Impossibile salvare il profilo:
%1</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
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
            <translation>Mostra tutti i gruppi</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Category Selector %1</source>
            <translation>Mostra solo il gruppo %1</translation>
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
            <translation>freddo</translation>
        </message>
        <message>
            <source>warm</source>
            <translation>caldo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
            <translation>Temperatura colore della luce in kelvin</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualità</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch </source>
            <translation>alta </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
            <translation>Qualità della riduzione del rumore; più alta richiede più tempo</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Riduzione rumore</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
            <translation>Intensità della riduzione del rumore</translation>
        </message>
        <message>
            <source>Farbwolken</source>
            <translation>Nuvole di colore</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
            <translation>Rimuove le nuvole di rumore colorato</translation>
        </message>
        <message>
            <source>Banding</source>
            <translation>Bande</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
            <translation>Rimuove le strisce dovute alla lettura del sensore</translation>
        </message>
        <message>
            <source>Glätten</source>
            <translation>Morbido</translation>
        </message>
        <message>
            <source>rau</source>
            <translation>ruvido</translation>
        </message>
        <message>
            <source>glatt</source>
            <translation>liscio</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
            <translation>Leviga le aree uniformi</translation>
        </message>
        <message>
            <source>Hotpixel</source>
            <translation>Pixel caldi</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>morbido</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
            <translation>Rimuove singoli pixel difettosi chiari</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
            <translation>Rende nitidi i contorni fini</translation>
        </message>
        <message>
            <source>Cyan/Rot</source>
            <translation>Ciano/Rosso</translation>
        </message>
        <message>
            <source>Cyan</source>
            <translation>Ciano</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rosso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
            <translation>Sposta tutti i colori tra ciano e rosso</translation>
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
            <translation>Sposta tutti i colori tra magenta e verde</translation>
        </message>
        <message>
            <source>Gelb/Blau</source>
            <translation>Giallo/Blu</translation>
        </message>
        <message>
            <source>Gelb</source>
            <translation>Giallo</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Blu</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
            <translation>Sposta tutti i colori tra giallo e blu</translation>
        </message>
        <message>
            <source>Weiß</source>
            <translation>Bianco</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>scuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>chiaro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
            <translation>Luminosità delle luci</translation>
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
            <translation>Sposta le luci tra ciano e rosso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
            <translation>Sposta le luci tra magenta e verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
            <translation>Sposta le luci tra giallo e blu</translation>
        </message>
        <message>
            <source>Schwarz</source>
            <translation>Nero</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
            <translation>Luminosità delle ombre</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
            <translation>Sposta le ombre tra ciano e rosso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
            <translation>Sposta le ombre tra magenta e verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
            <translation>Sposta le ombre tra giallo e blu</translation>
        </message>
        <message>
            <source>Brillianz</source>
            <translation>Brillantezza</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normale</translation>
        </message>
        <message>
            <source>brilliant</source>
            <translation>brillante</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
            <translation>Aggiunge brillantezza alle immagini spente</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosità</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
            <translation>Luminosità complessiva</translation>
        </message>
        <message>
            <source>Dynamische Helligkeit</source>
            <translation>Luminosità dinamica</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
            <translation>Schiarisce o scurisce i mezzitoni mantenendo nero e bianco</translation>
        </message>
        <message>
            <source>Kontrast</source>
            <translation>Contrasto</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
            <translation>Contrasto complessivo</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>Ombre</translation>
        </message>
        <message>
            <source>dunkler</source>
            <translation>più scuro</translation>
        </message>
        <message>
            <source>heller</source>
            <translation>più chiaro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schatten</source>
            <translation>Luminosità delle aree scure</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>Luci</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Lichter</source>
            <translation>Luminosità delle aree chiare</translation>
        </message>
        <message>
            <source>Schwarzpunkt</source>
            <translation>Punto del nero</translation>
        </message>
        <message>
            <source>schwarz</source>
            <translation>nero</translation>
        </message>
        <message>
            <source>grau</source>
            <translation>grigio</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
            <translation>Tono che diventa nero puro</translation>
        </message>
        <message>
            <source>Weißpunkt</source>
            <translation>Punto del bianco</translation>
        </message>
        <message>
            <source>weiß</source>
            <translation>bianco</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
            <translation>Tono che diventa bianco puro</translation>
        </message>
        <message>
            <source>Klarheit</source>
            <translation>Chiarezza</translation>
        </message>
        <message>
            <source>klar</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit</source>
            <translation>Contrasto locale delle strutture più grandi</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
            <translation>Chiarezza nelle ombre</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>Mezzitoni</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
            <translation>Chiarezza nei mezzitoni</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
            <translation>Chiarezza nelle luci</translation>
        </message>
        <message>
            <source>Mikrodetails</source>
            <translation>Microdettagli</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
            <translation>Contrasto dei dettagli più fini</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
            <translation>Microdettagli nelle ombre</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
            <translation>Microdettagli nei mezzitoni</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
            <translation>Microdettagli nelle luci</translation>
        </message>
        <message>
            <source>Beugung Grün</source>
            <translation>Sposta verde</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
            <translation>Sposta il canale verde rispetto agli altri per correggere le frange colorate</translation>
        </message>
        <message>
            <source>Beugung Blau</source>
            <translation>Sposta blu</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
            <translation>Sposta il canale blu rispetto agli altri per correggere le frange colorate</translation>
        </message>
        <message>
            <source>Beugung Rot</source>
            <translation>Sposta rosso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
            <translation>Sposta il canale rosso rispetto agli altri per correggere le frange colorate</translation>
        </message>
        <message>
            <source>Aberrationsk.</source>
            <translation>Corr. aberrazione</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
            <translation>Rimuove le frange colorate lungo i contorni</translation>
        </message>
        <message>
            <source>Farbdynamik</source>
            <translation>Vividezza</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
            <translation>Rafforza i colori deboli più di quelli forti</translation>
        </message>
        <message>
            <source>Leuchtkraft</source>
            <translation>Saturazione</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
            <translation>Saturazione di tutti i colori</translation>
        </message>
        <message>
            <source>farblos</source>
            <translation>incolore</translation>
        </message>
        <message>
            <source>farbig</source>
            <translation>colorato</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Schatten</source>
            <translation>Saturazione nelle ombre</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Lichter</source>
            <translation>Saturazione nelle luci</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Rot</source>
            <translation>Intensità dei rossi</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Arancione</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Orange</source>
            <translation>Intensità degli arancioni</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Gelb</source>
            <translation>Intensità dei gialli</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Grün</source>
            <translation>Intensità dei verdi</translation>
        </message>
        <message>
            <source>Himmelblau</source>
            <translation>Azzurro cielo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Himmelblau</source>
            <translation>Intensità degli azzurri</translation>
        </message>
        <message>
            <source>Königsblau</source>
            <translation>Blu reale</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Königsblau</source>
            <translation>Intensità dei blu reali</translation>
        </message>
        <message>
            <source>Violett</source>
            <translation>Viola</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Violett</source>
            <translation>Intensità dei viola</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Magenta</source>
            <translation>Intensità dei magenta</translation>
        </message>
        <message>
            <source>Randlicht</source>
            <translation>Vignettatura</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
            <translation>Scurisce o schiarisce gli angoli</translation>
        </message>
        <message>
            <source>Linsenkorrektur</source>
            <translation>Correzione obiettivo</translation>
        </message>
        <message>
            <source>Tonne</source>
            <translation>barilotto</translation>
        </message>
        <message>
            <source>Kissen</source>
            <translation>cuscinetto</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
            <translation>Corregge la distorsione a barilotto o a cuscinetto dell'obiettivo</translation>
        </message>
        <message>
            <source>Drehung</source>
            <translation>Rotazione</translation>
        </message>
        <message>
            <source>links</source>
            <translation>sinistra</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>destra</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
            <translation>Ruota l'immagine</translation>
        </message>
        <message>
            <source>Vertikal</source>
            <translation>Verticale</translation>
        </message>
        <message>
            <source>vorn</source>
            <translation>avanti</translation>
        </message>
        <message>
            <source>hinten</source>
            <translation>indietro</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
            <translation>Inclina l'immagine in avanti o all'indietro</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Orizzontale</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
            <translation>Gira l'immagine a sinistra o a destra</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>piccolo</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
            <translation>Ingrandisce o riduce l'immagine</translation>
        </message>
        <message>
            <source>Trapez L-R</source>
            <translation>Trapezio S-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
            <translation>Correzione trapezoidale tra sinistra e destra</translation>
        </message>
        <message>
            <source>Trapez O-U</source>
            <translation>Trapezio A-B</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
            <translation>Correzione trapezoidale tra alto e basso</translation>
        </message>
        <message>
            <source>Strecken L-R</source>
            <translation>Allunga S-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
            <translation>Allunga l'immagine verso sinistra o destra</translation>
        </message>
        <message>
            <source>Strecken O-U</source>
            <translation>Allunga A-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
            <translation>Allunga l'immagine verso l'alto o il basso</translation>
        </message>
        <message>
            <source>Aspekt</source>
            <translation>Aspetto</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>stretto</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>largo</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
            <translation>Cambia il rapporto d'aspetto</translation>
        </message>
        <message>
            <source>Verschiebung L-R</source>
            <translation>Sposta S-D</translation>
        </message>
        <message>
            <source>rechts </source>
            <translation>destra </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
            <translation>Sposta l'immagine a sinistra o a destra</translation>
        </message>
        <message>
            <source>Verschiebung O-U</source>
            <translation>Sposta A-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
            <translation>Sposta l'immagine in alto o in basso</translation>
        </message>
        <message>
            <source>Dunst &amp; Nebel</source>
            <translation>Foschia &amp; nebbia</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX DunstNebel</source>
            <translation>Rimuove foschia e nebbia</translation>
        </message>
        <message>
            <source>Spitzlichter retten</source>
            <translation>Recupera le alte luci</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
            <translation>Recupera le alte luci bruciate</translation>
        </message>
        <message>
            <source>Sepia</source>
            <translation>Seppia</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Sepia</source>
            <translation>Vira l'immagine in seppia</translation>
        </message>
        <message>
            <source>Filmkorn</source>
            <translation>Grana pellicola</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Filmkorn</source>
            <translation>Aggiunge grana della pellicola</translation>
        </message>
        <message>
            <source>Verlauf oben</source>
            <translation>Sfumatura in alto</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
            <translation>Filtro digradante dall'alto</translation>
        </message>
        <message>
            <source>Verlauf unten</source>
            <translation>Sfumatura in basso</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
            <translation>Filtro digradante dal basso</translation>
        </message>
        <message>
            <source>Verlauf links</source>
            <translation>Sfumatura a sinistra</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Links</source>
            <translation>Filtro digradante da sinistra</translation>
        </message>
        <message>
            <source>Verlauf rechts</source>
            <translation>Sfumatura a destra</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
            <translation>Filtro digradante da destra</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSpinBoxDescContainer</name>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
            <translation>Livello dei canali rosso, verde e blu</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleValueContainer</name>
        <message>
            <source>Weißabgleich</source>
            <translation>Bilanciamento del bianco</translation>
        </message>
        <message>
            <source>Entrauschen / Schärfen</source>
            <translation>Riduzione rumore / Nitidezza</translation>
        </message>
        <message>
            <source>Farbbalance</source>
            <translation>Bilanciamento colore</translation>
        </message>
        <message>
            <source>Belichtung</source>
            <translation>Esposizione</translation>
        </message>
        <message>
            <source>Detail</source>
            <translation>Dettaglio</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colore</translation>
        </message>
        <message>
            <source>Palette</source>
            <translation>Tavolozza</translation>
        </message>
        <message>
            <source>Verzeichnung</source>
            <translation>Distorsione</translation>
        </message>
        <message>
            <source>FX</source>
            <translation>FX</translation>
        </message>
        <message>
            <source>Allgemein</source>
            <translation>Generale</translation>
        </message>
    </context>
    <context>
        <name>CSRCompareWindow</name>
        <message>
            <source>Vergleich</source>
            <translation>Confronto</translation>
        </message>
    </context>
    <context>
        <name>CSePa_CentralControls</name>
        <message>
            <source>Textur auswählen (Esc schließt)</source>
            <translation>Scegli una texture (Esc chiude)</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MainControls</name>
        <message>
            <source>Übersicht</source>
            <translation>Panoramica</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation>1:1</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Dimensioni reali</translation>
        </message>
        <message>
            <source>Vorher</source>
            <translation>Prima</translation>
        </message>
        <message>
            <source>Das unbearbeitete Bild zeigen</source>
            <translation>Mostra l'immagine non dipinta</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>ganzes Bild</source>
            <translation>immagine intera</translation>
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
            <translation>Maschere</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Komposit</source>
            <translation>Composito</translation>
        </message>
        <message>
            <source>Textur</source>
            <translation>Texture</translation>
        </message>
        <message>
            <source>Aktiv</source>
            <translation>Attiva</translation>
        </message>
        <message>
            <source>Maske ein- oder ausschalten</source>
            <translation>Attiva o disattiva la maschera</translation>
        </message>
        <message>
            <source>Entfernen</source>
            <translation>Rimuovi</translation>
        </message>
        <message>
            <source>Maske mit allen Einstellungen löschen</source>
            <translation>Elimina la maschera con tutte le sue impostazioni</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>Rückgängig</source>
            <translation>Annullamento</translation>
        </message>
        <message>
            <source>Verkleinern</source>
            <translation>Riduci</translation>
        </message>
        <message>
            <source>Stark verkleinern</source>
            <translation>Riduci di più</translation>
        </message>
        <message>
            <source>Vergrößern</source>
            <translation>Espandi</translation>
        </message>
        <message>
            <source>Stark vergrößern</source>
            <translation>Espandi di più</translation>
        </message>
        <message>
            <source>Weichzeichnen</source>
            <translation>Ammorbidisci</translation>
        </message>
        <message>
            <source>Stark weichzeichnen</source>
            <translation>Ammorbidisci di più</translation>
        </message>
        <message>
            <source>Umkehren</source>
            <translation>Inverti</translation>
        </message>
        <message>
            <source>Leeren</source>
            <translation>Svuota</translation>
        </message>
        <message>
            <source>Kopieren</source>
            <translation>Copia</translation>
        </message>
        <message>
            <source>Einfügen</source>
            <translation>Incolla</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Salva</translation>
        </message>
        <message>
            <source>Laden</source>
            <translation>Carica</translation>
        </message>
        <message>
            <source>Kompositbild</source>
            <translation>Immagine composita</translation>
        </message>
        <message>
            <source>Bild für die Maske einladen</source>
            <translation>Carica un'immagine per la maschera</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>piccolo</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Horizontal verschieben</source>
            <translation>Sposta orizzontalmente</translation>
        </message>
        <message>
            <source>links</source>
            <translation>sinistra</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>destra</translation>
        </message>
        <message>
            <source>Vertikal verschieben</source>
            <translation>Sposta verticalmente</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>su</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>giù</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosità</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>scuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>chiaro</translation>
        </message>
        <message>
            <source>Seitenverhältnis</source>
            <translation>Proporzioni</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>stretto</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>largo</translation>
        </message>
        <message>
            <source>Kacheln</source>
            <translation>Affianca</translation>
        </message>
        <message>
            <source>Auto-Seitenverhältnis</source>
            <translation>Proporzioni auto</translation>
        </message>
        <message>
            <source>Horizontal spiegeln</source>
            <translation>Rifletti</translation>
        </message>
        <message>
            <source>Vertikal spiegeln</source>
            <translation>Capovolgi</translation>
        </message>
        <message>
            <source>Standardwerte</source>
            <translation>Predefiniti</translation>
        </message>
        <message>
            <source>Textur auswählen</source>
            <translation>Scegli texture</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Scala</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fine</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grossolano</translation>
        </message>
        <message>
            <source>Glanz</source>
            <translation>Lucentezza</translation>
        </message>
        <message>
            <source>matt</source>
            <translation>opaco</translation>
        </message>
        <message>
            <source>glänzend</source>
            <translation>lucido</translation>
        </message>
        <message>
            <source>Bildstruktur</source>
            <translation>Struttura dell'immagine</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>poco</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>molto</translation>
        </message>
        <message>
            <source>Verzerrung horizontal</source>
            <translation>Distorsione orizzontale</translation>
        </message>
        <message>
            <source>Verzerrung vertikal</source>
            <translation>Distorsione verticale</translation>
        </message>
        <message>
            <source>Farbquelle</source>
            <translation>Sorgente colore</translation>
        </message>
        <message>
            <source>Bild</source>
            <translation>Immagine</translation>
        </message>
        <message>
            <source>Maske löschen</source>
            <translation>Elimina maschera</translation>
        </message>
        <message>
            <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
            <translation>Eliminare la maschera con tutte le sue impostazioni?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>mask_composite_1</source>
            <translation>Composito 1</translation>
        </message>
        <message>
            <source>mask_composite_2</source>
            <translation>Composito 2</translation>
        </message>
        <message>
            <source>mask_composite_3</source>
            <translation>Composito 3</translation>
        </message>
        <message>
            <source>mask_composite_4</source>
            <translation>Composito 4</translation>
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
            <translation>Fusione con l'originale</translation>
        </message>
        <message>
            <source>mask_standard_expose_pos</source>
            <translation>Esposizione meno</translation>
        </message>
        <message>
            <source>mask_standard_expose_neg</source>
            <translation>Esposizione più</translation>
        </message>
        <message>
            <source>mask_standard_colorize_pos</source>
            <translation>Più colore</translation>
        </message>
        <message>
            <source>mask_standard_colorize_neg</source>
            <translation>Meno colore</translation>
        </message>
        <message>
            <source>mask_standard_hueshift</source>
            <translation>Spostamento tonalità</translation>
        </message>
        <message>
            <source>mask_standard_sharpen</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>mask_standard_blur</source>
            <translation>Sfocatura</translation>
        </message>
        <message>
            <source>mask_standard_details_pos</source>
            <translation>Più dettaglio</translation>
        </message>
        <message>
            <source>mask_standard_details_neg</source>
            <translation>Meno dettaglio</translation>
        </message>
        <message>
            <source>mask_standard_contrast_pos</source>
            <translation>Più contrasto</translation>
        </message>
        <message>
            <source>mask_standard_contrast_neg</source>
            <translation>Meno contrasto</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskDisplayControls</name>
        <message>
            <source>Maskenanzeige</source>
            <translation>Visualizzazione maschera</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacità</translation>
        </message>
        <message>
            <source>durchsichtig</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>deckend</source>
            <translation>coprente</translation>
        </message>
        <message>
            <source>Aus</source>
            <translation>Spento</translation>
        </message>
        <message>
            <source>Maske ausblenden</source>
            <translation>Nascondi la maschera</translation>
        </message>
        <message>
            <source>Voll</source>
            <translation>Piena</translation>
        </message>
        <message>
            <source>Maske voll deckend zeigen</source>
            <translation>Mostra la maschera completamente coprente</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PageControls</name>
        <message>
            <source>Übernehmen</source>
            <translation>Applica</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PaintControls</name>
        <message>
            <source>Werkzeuge</source>
            <translation>Strumenti</translation>
        </message>
        <message>
            <source>Maske malen</source>
            <translation>Dipingi la maschera</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke malen</source>
            <translation>Dipingi la maschera fino all'intensità</translation>
        </message>
        <message>
            <source>Maske radieren</source>
            <translation>Cancella la maschera</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke radieren</source>
            <translation>Cancella la maschera fino all'intensità</translation>
        </message>
        <message>
            <source>Maske glätten</source>
            <translation>Leviga la maschera</translation>
        </message>
        <message>
            <source>Maske aus Farbe oder Helligkeit</source>
            <translation>Maschera da colore o luminosità</translation>
        </message>
        <message>
            <source>Maske füllen</source>
            <translation>Riempi la maschera</translation>
        </message>
        <message>
            <source>Pinsel:</source>
            <translation>Pennello:</translation>
        </message>
        <message>
            <source>Füllen</source>
            <translation>Riempi</translation>
        </message>
        <message>
            <source>Strahlen</source>
            <translation>Raggi</translation>
        </message>
        <message>
            <source>Quelle:</source>
            <translation>Sorgente:</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colore</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosità</translation>
        </message>
        <message>
            <source>Pinselgröße</source>
            <translation>Dimensione pennello</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>piccolo</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Toleranz</source>
            <translation>Tolleranza</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>Kantenerkennung</source>
            <translation>Rilevamento contorni</translation>
        </message>
        <message>
            <source>streng</source>
            <translation>rigido</translation>
        </message>
        <message>
            <source>locker</source>
            <translation>ampio</translation>
        </message>
        <message>
            <source>Weichheit</source>
            <translation>Morbidezza</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>duro</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>morbido</translation>
        </message>
    </context>
    <context>
        <name>CSelectivePainter</name>
        <message>
            <source>Selektives Zeichnen</source>
            <translation>Pittura selettiva</translation>
        </message>
        <message>
            <source>Critical Error</source>
            <translation>Errore critico</translation>
        </message>
        <message>
            <source>A system error has occurred: %1.</source>
            <translation>Si è verificato un errore di sistema: %1.</translation>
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
            <translation>Lettore di sequenze</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Enable Image Blend</source>
            <translation>Dissolvenza tra immagini consecutive</translation>
        </message>
        <message>
            <source>Gewichtung</source>
            <translation>Ponderazione</translation>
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
            <translation>Intensità di visualizzazione della ponderazione di ogni immagine</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode PingPong</source>
            <translation>Riproduci avanti e indietro</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Forward</source>
            <translation>Riproduci in avanti in loop</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Backward</source>
            <translation>Riproduci all'indietro in loop</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Play Pause</source>
            <translation>Riproduci o metti in pausa</translation>
        </message>
        <message>
            <source>Geschwindigkeit</source>
            <translation>Velocità</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Speed</source>
            <translation>Velocità di riproduzione</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Defaults</source>
            <translation>Torna alle impostazioni predefinite</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Close</source>
            <translation>Chiudi il lettore di sequenze</translation>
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
            <translation>Dimensione</translation>
        </message>
        <message>
            <source>Selektierter Bereich</source>
            <translation>Area selezionata</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Rifinisci</translation>
        </message>
        <message>
            <source>Korrektureinheiten</source>
            <translation>Correzioni</translation>
        </message>
        <message>
            <source>Alle Korrekturen löschen</source>
            <translation>Elimina tutte le correzioni</translation>
        </message>
        <message>
            <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
            <translation>Vuoi davvero eliminare tutte le correzioni?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Korrektur löschen</source>
            <translation>Elimina correzione</translation>
        </message>
        <message>
            <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
            <translation>Vuoi davvero eliminare la correzione selezionata?</translation>
        </message>
        <message>
            <source>Stencil Painter</source>
            <translation>Correzione di graffi e polvere del sensore</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Zoom</source>
            <translation>Ingrandisci la vista; le correzioni si possono posizionare quando la vista è abbastanza grande.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Variation</source>
            <translation>Mostra la variazione locale dell'immagine: le zone che non si fondono risaltano.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Variation Intensity</source>
            <translation>Intensità della vista delle variazioni.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Active</source>
            <translation>Mostra l'immagine con o senza le correzioni.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Sources</source>
            <translation>Mostra da dove ogni correzione prende la sua zona sorgente.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Recalc All</source>
            <translation>Cerca di nuovo la sorgente migliore per ogni correzione con sorgente automatica.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete All</source>
            <translation>Elimina tutte le correzioni.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil</source>
            <translation>Posiziona una nuova correzione con il prossimo clic nell'immagine.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil Size</source>
            <translation>Dimensione della prossima nuova correzione.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Size</source>
            <translation>Dimensione della correzione selezionata.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Best Match</source>
            <translation>Fai cercare di nuovo al programma la sorgente della correzione selezionata.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete</source>
            <translation>Elimina la correzione selezionata.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Finish</source>
            <translation>Chiudi la finestra; le correzioni sono applicate al risultato.</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_InfoAera</name>
        <message>
            <source>Gezoomtes Bild</source>
            <translation>Immagine ingrandita</translation>
        </message>
        <message>
            <source>Originales Bild</source>
            <translation>Immagine originale</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_PageControls</name>
        <message>
            <source>Verwerfen</source>
            <translation>Scarta</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Salva</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_TopControls</name>
        <message>
            <source>Geteilt: Zoom links</source>
            <translation>Diviso: zoom a sinistra</translation>
        </message>
        <message>
            <source>Geteilt: Zoom rechts</source>
            <translation>Diviso: zoom a destra</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom links</source>
            <translation>Affiancato: zoom a sinistra</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom rechts</source>
            <translation>Affiancato: zoom a destra</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Morbido</translation>
        </message>
        <message>
            <source>Übersicht</source>
            <translation>Panoramica</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Lente</translation>
        </message>
        <message>
            <source>Am Zeiger</source>
            <translation>Al puntatore</translation>
        </message>
        <message>
            <source>Neben dem Zeiger</source>
            <translation>Accanto al puntatore</translation>
        </message>
    </context>
    <context>
        <name>CTextureSelector</name>
        <message>
            <source>Texture Selector</source>
            <translation>Scegli una texture</translation>
        </message>
    </context>
    <context>
        <name>HDRAboutWindow</name>
        <message>
            <source>Über Keenframe</source>
            <translation>Informazioni su Keenframe</translation>
        </message>
        <message>
            <source>keenframe About copyright text &amp; links</source>
            <translation>Keenframe rende nitide e rifinisce le fotografie.&lt;br&gt;&amp;copy; Gli sviluppatori di Keenframe.</translation>
        </message>
        <message>
            <source>About Groupbox Version</source>
            <translation>Versione</translation>
        </message>
        <message>
            <source>About Groupbox Credits</source>
            <translation>Riconoscimenti</translation>
        </message>
        <message>
            <source>About credits Liste</source>
            <translation>Qt, FreeImage, PoCL, GoogleTest e il set di icone Silk di Mark James.</translation>
        </message>
        <message>
            <source>About Groupbox License</source>
            <translation>Licenza</translation>
        </message>
        <message>
            <source>About License Liste</source>
            <translation>Keenframe è gratuito. Le librerie incluse mantengono le proprie licenze.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>About verlassen</source>
            <translation>Chiudi questa finestra</translation>
        </message>
    </context>
    <context>
        <name>HDRAlgorithmBrowser</name>
        <message>
            <source>Varianten-Browser</source>
            <translation>Browser delle varianti</translation>
        </message>
        <message>
            <source>Browser schließen</source>
            <translation>Chiudi il browser</translation>
        </message>
        <message>
            <source>tooltip VariantenBrowser schließen</source>
            <translation>Chiudi il browser senza scegliere una variante</translation>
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
            <translation>Versione del client</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
            <translation>Si è verificato un grave errore di memoria</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Fehler ist aufgetreten</source>
            <translation>Si è verificato un errore grave</translation>
        </message>
        <message>
            <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
            <translation>È stato salvato un file di progetto: questo progetto verrà caricato automaticamente al prossimo avvio normale del programma.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Keenframe läuft bereits, reagiert aber nicht.</source>
            <translation>Keenframe è già aperto, ma non risponde.</translation>
        </message>
        <message>
            <source>Diese Dateien wurden nicht geöffnet:</source>
            <translation>Questi file non sono stati aperti:</translation>
        </message>
        <message>
            <source>Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und öffnen Sie die Dateien dann erneut.</source>
            <translation>Attendere che Keenframe risponda di nuovo, oppure chiuderlo, quindi aprire di nuovo i file.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchExposureWidget</name>
        <message>
            <source>Als Projekt öffnen</source>
            <translation>Apri come progetto</translation>
        </message>
        <message>
            <source>Bild ausschneiden</source>
            <translation>Taglia immagine</translation>
        </message>
        <message>
            <source>Bild deaktivieren</source>
            <translation>Disattiva immagine</translation>
        </message>
        <message>
            <source>Bild einfügen</source>
            <translation>Incolla immagine</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Rimuovi immagine</translation>
        </message>
        <message>
            <source>Bild in neue Reihe verschieben</source>
            <translation>Sposta l'immagine in una nuova serie</translation>
        </message>
        <message>
            <source>Belichtungsreihe konnte nicht geladen werden.</source>
            <translation>Impossibile caricare l'immagine.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparazione dell'immagine</translation>
        </message>
        <message>
            <source>Post Processing</source>
            <translation>Post-elaborazione</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe Browser</source>
            <translation>Un'immagine trovata nella cartella. Fai doppio clic sull'anteprima per aprirla.</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe</source>
            <translation>Un'immagine trovata nella cartella. Vengono elaborate solo le immagini selezionate.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchWindow</name>
        <message>
            <source>2-Bilder Gruppierung</source>
            <translation>Gruppi di 2 immagini</translation>
        </message>
        <message>
            <source>3-Bilder Gruppierung</source>
            <translation>Gruppi di 3 immagini</translation>
        </message>
        <message>
            <source>4-Bilder Gruppierung</source>
            <translation>Gruppi di 4 immagini</translation>
        </message>
        <message>
            <source>5-Bilder Gruppierung</source>
            <translation>Gruppi di 5 immagini</translation>
        </message>
        <message>
            <source>6-Bilder Gruppierung</source>
            <translation>Gruppi di 6 immagini</translation>
        </message>
        <message>
            <source>7-Bilder Gruppierung</source>
            <translation>Gruppi di 7 immagini</translation>
        </message>
        <message>
            <source>8-Bilder Gruppierung</source>
            <translation>Gruppi di 8 immagini</translation>
        </message>
        <message>
            <source>9-Bilder Gruppierung</source>
            <translation>Gruppi di 9 immagini</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Modalità panorama a 360 gradi</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Ausgabedaten</source>
            <translation>Uscita</translation>
        </message>
        <message>
            <source>Automatische Zuordnung</source>
            <translation>Raggruppamento automatico</translation>
        </message>
        <message>
            <source>Batch Dateisortierung wurde aktiviert.</source>
            <translation>Il riordino dei file su disco è ora attivo: i file sorgente vengono copiati con nuovi nomi invece di essere elaborati.</translation>
        </message>
        <message>
            <source>Batch Einzelbildbereich</source>
            <translation>Le immagini trovate nella cartella sorgente. Le immagini selezionate vengono elaborate; clic destro su un'immagine per altre opzioni.</translation>
        </message>
        <message>
            <source>Batch HDR Preset</source>
            <translation>L'operatore con cui viene calcolata ogni immagine</translation>
        </message>
        <message>
            <source>Batch PostProcessing Preset</source>
            <translation>Il preset con cui viene rifinita ogni immagine</translation>
        </message>
        <message>
            <source>Batchbutton Beenden</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Bilddaten-Browser</source>
            <translation>Browser immagini</translation>
        </message>
        <message>
            <source>Bilder anpassen oder Berechnung starten</source>
            <translation>Regola le immagini o avvia l'elaborazione</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Immagini</translation>
        </message>
        <message>
            <source>Bildersuche abgeschlossen</source>
            <translation>Ricerca delle immagini completata</translation>
        </message>
        <message>
            <source>Bildschärfe:</source>
            <translation>Nitidezza:</translation>
        </message>
        <message>
            <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
            <translation>Scegli una cartella sorgente e una di destinazione valide...</translation>
        </message>
        <message>
            <source>Browser beenden</source>
            <translation>Chiudi il browser immagini</translation>
        </message>
        <message>
            <source>Checkbox rekursiv</source>
            <translation>Cerca immagini anche in tutte le sottocartelle della cartella sorgente</translation>
        </message>
        <message>
            <source>Dateien auf Festplatte umsortieren</source>
            <translation>Riordina i file su disco</translation>
        </message>
        <message>
            <source>Dateifilter</source>
            <translation>Filtro file</translation>
        </message>
        <message>
            <source>Dateityp:</source>
            <translation>Tipo di file:</translation>
        </message>
        <message>
            <source>Der Quellordner enthält keine Bilddateien.</source>
            <translation>La cartella sorgente non contiene file immagine.</translation>
        </message>
        <message>
            <source>Der Quellordner wird nach Dateien durchsucht.</source>
            <translation>Ricerca dei file nella cartella sorgente.</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Immagini singole</translation>
        </message>
        <message>
            <source>HDR Vorbereitung sharpen:</source>
            <translation>Preparazione dell'immagine:</translation>
        </message>
        <message>
            <source>HDR-Formate</source>
            <translation>Formati HDR</translation>
        </message>
        <message>
            <source>HDRBatchWindow Infotext sharpen</source>
            <translation>&lt;b&gt;Elaborazione in batch&lt;/b&gt;&lt;br/&gt;Scegli una cartella sorgente: ogni immagine che contiene viene elencata con un'anteprima del risultato. Scegli la nitidezza e una cartella di destinazione e premi Avvia: ogni immagine selezionata viene resa nitida e salvata nella cartella di destinazione. Un file esistente non viene mai sovrascritto; il nuovo file riceve invece un numero.</translation>
        </message>
        <message>
            <source>HDRBatchWindowBrowser Infotext sharpen</source>
            <translation>&lt;b&gt;Browser immagini&lt;/b&gt;&lt;br/&gt;Scegli una cartella: ogni immagine che contiene viene elencata con un'anteprima. Fai doppio clic su un'anteprima, oppure clic destro e scegli "Apri come progetto", per aprire quell'immagine.</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Kamera RAW</source>
            <translation>RAW della fotocamera</translation>
        </message>
        <message>
            <source>Namensmaske:</source>
            <translation>Maschera nome:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Order wird nach Bildmaterial durchsucht...</source>
            <translation>Ricerca di immagini nella cartella...</translation>
        </message>
        <message>
            <source>Originaldateien löschen</source>
            <translation>Elimina i file originali</translation>
        </message>
        <message>
            <source>PP Voreinstellung Sharpen:</source>
            <translation>Preset di rifinitura:</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>Previews der gefundenen Bilder werden erzeugt...</source>
            <translation>Calcolo delle anteprime delle immagini trovate...</translation>
        </message>
        <message>
            <source>Progress Stapelverarbeitung starten</source>
            <translation>Avvio dell'elaborazione in batch</translation>
        </message>
        <message>
            <source>Quelldaten</source>
            <translation>Sorgente</translation>
        </message>
        <message>
            <source>Quellordner:</source>
            <translation>Cartella sorgente:</translation>
        </message>
        <message>
            <source>Quellpfad auswählen</source>
            <translation>Scegli la cartella sorgente</translation>
        </message>
        <message>
            <source>Speicherformat wählen</source>
            <translation>Scegli il formato di file dei risultati</translation>
        </message>
        <message>
            <source>Stapelverarbeitung abbrechen</source>
            <translation>Chiudi l'elaborazione in batch</translation>
        </message>
        <message>
            <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
            <translation>Riporta l'elaborazione in batch ai valori predefiniti</translation>
        </message>
        <message>
            <source>Stapelverarbeitung starten</source>
            <translation>Avvia l'elaborazione in batch</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Elaborazione in batch</translation>
        </message>
        <message>
            <source>Starten</source>
            <translation>Avvia</translation>
        </message>
        <message>
            <source>Textfilter:</source>
            <translation>Filtro testo:</translation>
        </message>
        <message>
            <source>Tif</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>Tooltip Ausgabepfad auswählen</source>
            <translation>Scegli la cartella di destinazione</translation>
        </message>
        <message>
            <source>Tooltip HDR Vorbereiten sharpen</source>
            <translation>Apri lo sviluppo RAW per preparare le immagini</translation>
        </message>
        <message>
            <source>Tooltip Quellpfad auswählen</source>
            <translation>Scegli la cartella sorgente</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Default Button</source>
            <translation>Usa la maschera nome standard</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Reset Button</source>
            <translation>Svuota la maschera nome</translation>
        </message>
        <message>
            <source>Tooltip Textfilter zurücksetzen</source>
            <translation>Cancella il filtro testo</translation>
        </message>
        <message>
            <source>Unterverzeichnis pro Sequenz anlegen</source>
            <translation>Crea una sottocartella per ogni serie</translation>
        </message>
        <message>
            <source>Unterverzeichnisse einbeziehen</source>
            <translation>Includi sottocartelle</translation>
        </message>
        <message>
            <source>Verarbeitung</source>
            <translation>Elaborazione</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Avviso</translation>
        </message>
        <message>
            <source>Wird abgebrochen</source>
            <translation>Annullamento in corso</translation>
        </message>
        <message>
            <source>Zielformat:</source>
            <translation>Formato di destinazione:</translation>
        </message>
        <message>
            <source>Zielordner:</source>
            <translation>Cartella di destinazione:</translation>
        </message>
        <message>
            <source>Zielpfad auswählen</source>
            <translation>Scegli la cartella di destinazione</translation>
        </message>
        <message>
            <source>Zuordnung:</source>
            <translation>Raggruppamento:</translation>
        </message>
        <message>
            <source>Zuordnungsverfahren wählen</source>
            <translation>Scegli come le immagini vengono raggruppate in serie</translation>
        </message>
        <message>
            <source>alle Bilder</source>
            <translation>Tutte le immagini</translation>
        </message>
        <message>
            <source>automatische Bildoptimierung</source>
            <translation>Ottimizzazione automatica delle immagini</translation>
        </message>
        <message>
            <source>starte...</source>
            <translation>avvio...</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Tratta le immagini come panorami a 360 gradi i cui bordi sinistro e destro si uniscono</translation>
        </message>
        <message>
            <source>tooltip Dateien auf Festplatte umsortieren</source>
            <translation>Copia i file sorgente con nuovi nomi dalla maschera nome invece di elaborarli</translation>
        </message>
        <message>
            <source>tooltip Dateiextension Filter wählen</source>
            <translation>Scegli quali tipi di file immagine vengono elencati</translation>
        </message>
        <message>
            <source>tooltip Namensmaske LineEdit</source>
            <translation>I nuovi nomi dei file: ogni sequenza di # diventa un numero (serie, poi immagine)</translation>
        </message>
        <message>
            <source>tooltip Originaldateien löschen</source>
            <translation>Elimina ogni file sorgente una volta creata la sua copia</translation>
        </message>
        <message>
            <source>tooltip Textfilter eingeben</source>
            <translation>Elenca solo i file il cui nome contiene questo testo</translation>
        </message>
        <message>
            <source>tooltip Unterverzeichnis anlegen</source>
            <translation>Metti i file di ogni serie in una propria sottocartella</translation>
        </message>
        <message>
            <source>tooltip automatische Bildoptimierung</source>
            <translation>Ottimizza automaticamente ogni immagine</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minuto</translation>
        </message>
        <message>
            <source>Minuten</source>
            <translation>minuti</translation>
        </message>
        <message>
            <source>Sekunde</source>
            <translation>secondo</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>secondi</translation>
        </message>
        <message>
            <source>Speichere</source>
            <translation>Salvataggio</translation>
        </message>
        <message>
            <source>Zu wenig Arbeitsspeicher</source>
            <translation>Memoria insufficiente</translation>
        </message>
        <message>
            <source>abgeschlossen</source>
            <translation>completato</translation>
        </message>
        <message>
            <source>geschätze Restzeit</source>
            <translation>tempo rimanente stimato</translation>
        </message>
    </context>
    <context>
        <name>HDRBenchmarkWindow</name>
        <message>
            <source>Benchmark Exit</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Benchmark Window Title</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>tooltip BenchnarkWindow verlassen</source>
            <translation>Chiudi il benchmark</translation>
        </message>
    </context>
    <context>
        <name>HDRExifDockwidget</name>
        <message>
            <source>GPS auf Google Maps öffnen</source>
            <translation>Mostra la posizione GPS su una mappa</translation>
        </message>
        <message>
            <source>tooltip GPS auf Google Maps öffnen</source>
            <translation>Apre una mappa web nel luogo in cui è stata scattata la foto</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureDockWidget</name>
        <message>
            <source>HDR WeightPresets</source>
            <translation>Preset di ponderazione</translation>
        </message>
        <message>
            <source>tooltip HDRWeightPreset Groupbox</source>
            <translation>Come vengono ponderate tra loro le esposizioni della serie</translation>
        </message>
        <message>
            <source>HDR WeightPreset custom</source>
            <translation>Personalizzato</translation>
        </message>
        <message>
            <source>HDR WeightPreset equal</source>
            <translation>Uguale</translation>
        </message>
        <message>
            <source>HDR WeightPreset Luminance</source>
            <translation>Per luminosità</translation>
        </message>
        <message>
            <source>HDR WeightPreset Congruence</source>
            <translation>Per concordanza con il master</translation>
        </message>
        <message>
            <source>HDR WeightPreset LuminanceCongruence</source>
            <translation>Per luminosità e concordanza</translation>
        </message>
        <message>
            <source>tooltip Belichtungsreihenbild an/aus</source>
            <translation>Spunta il titolo per usare questa immagine nel risultato; togli la spunta per escluderla</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Serie di esposizioni</translation>
        </message>
        <message numerus="yes">
            <source>Belichtungsreihe mit %n Bild(ern)</source>
            <translation>
                <numerusform>Serie di esposizioni con %n immagine</numerusform>
                <numerusform>Serie di esposizioni con %n immagini</numerusform>
            </translation>
        </message>
        <message>
            <source>HDRExposureDockWidget keenframe</source>
            <translation>&lt;h3&gt;Serie di esposizioni&lt;/h3&gt;&lt;p&gt;L'immagine della tua serie con la sua &lt;b&gt;immagine a colori&lt;/b&gt; e la sua &lt;b&gt;mappa dei pesi&lt;/b&gt;. Fai clic su una miniatura per vederla nell'anteprima; fai di nuovo clic per vedere il risultato.&lt;/p&gt;&lt;p&gt;Togli la spunta al titolo per escludere l'immagine, imposta il suo &lt;b&gt;peso globale&lt;/b&gt; o cambia il &lt;b&gt;valore di esposizione&lt;/b&gt; di un'esposizione sintetica. Il pulsante accanto rimuove un'immagine che non è il master.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureGroupBox</name>
        <message>
            <source>tooltip Belichtungsreihenbild</source>
            <translation>Mostra questa immagine nell'anteprima; fai di nuovo clic per vedere il risultato</translation>
        </message>
        <message>
            <source>tooltip Gewichtungsbild</source>
            <translation>Mostra la mappa dei pesi di questa immagine nell'anteprima: le aree chiare contano di più</translation>
        </message>
        <message>
            <source>Master</source>
            <translation>Master</translation>
        </message>
        <message>
            <source>Synthetisch</source>
            <translation>Sintetica</translation>
        </message>
        <message>
            <source>tooltip Synthetisch checkbox</source>
            <translation>Un'esposizione sintetica è calcolata dal master con un proprio valore di esposizione</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Rimuovi immagine</translation>
        </message>
        <message>
            <source>Globales Gewicht</source>
            <translation>Peso globale</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>tooltip Global weight slider</source>
            <translation>Quanto conta questa immagine nel risultato</translation>
        </message>
        <message>
            <source>Belichtungswert</source>
            <translation>Valore di esposizione</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>scuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>chiaro</translation>
        </message>
        <message>
            <source>tooltip EV slider</source>
            <translation>Rende l'immagine più scura o più chiara prima dell'unione</translation>
        </message>
    </context>
    <context>
        <name>HDRGradientWindow</name>
        <message>
            <source>Select a Gradient Preset</source>
            <translation>Scegli un preset di sfumatura</translation>
        </message>
        <message>
            <source>Tooltip GradientButtonPreset auswählen</source>
            <translation>Scegli questo preset di sfumatura</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Fenster schließen</source>
            <translation>Chiudi la finestra</translation>
        </message>
    </context>
    <context>
        <name>HDRHistogramDockWidget</name>
        <message>
            <source>Luminanz</source>
            <translation>Luminanza</translation>
        </message>
        <message>
            <source>tooltip Histogramm Luminanz</source>
            <translation>Mostra la distribuzione della luminanza</translation>
        </message>
        <message>
            <source>R</source>
            <translation>R</translation>
        </message>
        <message>
            <source>tooltip Histogramm Rotanteil</source>
            <translation>Mostra il canale rosso</translation>
        </message>
        <message>
            <source>G</source>
            <translation>G</translation>
        </message>
        <message>
            <source>tooltip Histogramm Grünanteil</source>
            <translation>Mostra il canale verde</translation>
        </message>
        <message>
            <source>B</source>
            <translation>B</translation>
        </message>
        <message>
            <source>tooltip Histogramm Blauanteil</source>
            <translation>Mostra il canale blu</translation>
        </message>
        <message>
            <source>kumulativ</source>
            <translation>cumulativo</translation>
        </message>
        <message>
            <source>tooltip Histogramm kumulativ</source>
            <translation>Mostra la curva cumulativa invece della distribuzione</translation>
        </message>
    </context>
    <context>
        <name>HDRHistoryView</name>
        <message>
            <source>History Viewer</source>
            <translation>Cronologia</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Immagini</translation>
        </message>
        <message>
            <source>tooltip Histoyview ImageButton</source>
            <translation>Mostra le immagini caricate in precedenza.</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Progetti</translation>
        </message>
        <message>
            <source>tooltip Histoyview ProjectButton</source>
            <translation>Mostra i progetti salvati in precedenza.</translation>
        </message>
        <message>
            <source>Tooltip History Daysback</source>
            <translation>Mostra solo le voci di questo periodo.</translation>
        </message>
        <message>
            <source>heute</source>
            <translation>oggi</translation>
        </message>
        <message>
            <source>1 Woche</source>
            <translation>1 settimana</translation>
        </message>
        <message>
            <source>1 Monat</source>
            <translation>1 mese</translation>
        </message>
        <message>
            <source>3 Monate</source>
            <translation>3 mesi</translation>
        </message>
        <message>
            <source>1 Jahr</source>
            <translation>1 anno</translation>
        </message>
        <message>
            <source>alle</source>
            <translation>tutto</translation>
        </message>
        <message>
            <source>Verlauf löschen</source>
            <translation>Cancella cronologia</translation>
        </message>
        <message>
            <source>tooltip History löschen</source>
            <translation>Elimina tutte le voci della cronologia.</translation>
        </message>
        <message>
            <source>Automatisch</source>
            <translation>Automatico</translation>
        </message>
        <message>
            <source>tooltip History automatisch</source>
            <translation>Fa scorrere da sola la fila di immagini attraverso la cronologia.</translation>
        </message>
        <message>
            <source>History Exit</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>tooltip Historyview verlassen</source>
            <translation>Chiude la cronologia senza aprire alcuna voce.</translation>
        </message>
        <message>
            <source>keine Einträge gefunden</source>
            <translation>nessuna voce trovata</translation>
        </message>
        <message>
            <source>Eintrag</source>
            <translation>Voce</translation>
        </message>
        <message>
            <source>Auflösung</source>
            <translation>Risoluzione</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapixel</translation>
        </message>
        <message>
            <source>Kameradaten</source>
            <translation>Fotocamera</translation>
        </message>
        <message>
            <source>Hinzugefügt</source>
            <translation>Aggiunto</translation>
        </message>
        <message>
            <source>Verlauf löschen?</source>
            <translation>Cancellare la cronologia?</translation>
        </message>
        <message>
            <source>Wollen Sie alle Einträge des Verlaufs endgültig löschen?</source>
            <translation>Vuoi eliminare definitivamente tutte le voci della cronologia?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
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
            <translation>Modalità anteprima: lavora su un'immagine ridotta per una risposta rapida</translation>
        </message>
        <message>
            <source>Tooltip DisplayQuality</source>
            <translation>Qualità di visualizzazione: scala l'immagine in modo morbido (più lento nello zoom)</translation>
        </message>
        <message>
            <source>Grenzpixel anzeigen</source>
            <translation>Mostra i pixel bruciati</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Dimensioni reali (100 %)</translation>
        </message>
        <message>
            <source>Zoomfaktor</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>piccolo</translation>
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
            <translation>Adatta allo schermo</translation>
        </message>
        <message>
            <source>Zusatzfunktionen ein-/ausblenden</source>
            <translation>Mostra o nascondi le funzioni aggiuntive</translation>
        </message>
        <message>
            <source>Belichtungsreihe zuschneiden</source>
            <translation>Ritaglia l'immagine</translation>
        </message>
        <message>
            <source>horizontal spiegeln COLOR SILVER</source>
            <translation>Rifletti orizzontalmente</translation>
        </message>
        <message>
            <source>vertikal spiegeln COLOR SILVER</source>
            <translation>Capovolgi verticalmente</translation>
        </message>
        <message>
            <source>90 Grad nach links drehen COLOR SILVER</source>
            <translation>Ruota di 90 gradi a sinistra</translation>
        </message>
        <message>
            <source>90 Grad nach rechts drehen COLOR SILVER</source>
            <translation>Ruota di 90 gradi a destra</translation>
        </message>
        <message>
            <source>Abkürzung Megapixel</source>
            <translation>MP</translation>
        </message>
        <message>
            <source>Pixel</source>
            <translation>pixel</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Posizione</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand.</source>
            <translation>Calcolo interrotto: l'immagine mostra ancora lo stato precedente.</translation>
        </message>
    </context>
    <context>
        <name>HDRInfoDialog</name>
        <message>
            <source>Informationen</source>
            <translation>Informazioni</translation>
        </message>
    </context>
    <context>
        <name>HDRMainWindow</name>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Serie di esposizioni</translation>
        </message>
        <message>
            <source>MyImage</source>
            <translation>MiaImmagine</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern</source>
            <translation>Salva l'immagine finale</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen für SendTo?</source>
            <translation>Modalità anteprima! Ricalcolare per l'invio?</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen?</source>
            <translation>Modalità anteprima! Ricalcolare?</translation>
        </message>
        <message>
            <source>Speichern wird vorbereitet.</source>
            <translation>Preparazione del salvataggio.</translation>
        </message>
        <message>
            <source>Timeline Window</source>
            <translation>Cronologia</translation>
        </message>
        <message>
            <source>Undo-Speicherplatz</source>
            <translation>Spazio per l'annullamento</translation>
        </message>
        <message>
            <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
            <translation>Rimane poco spazio per altri punti di annullamento. Vuoi che i punti di annullamento vengano ripuliti automaticamente?</translation>
        </message>
        <message>
            <source>Keenframe Start</source>
            <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;img src="startup.png"/&gt;&lt;h2&gt;Benvenuto in Keenframe&lt;/h2&gt;&lt;p&gt;Apri una fotografia con &lt;b&gt;File &amp;gt; Carica immagine singola&lt;/b&gt; o trascinala su questa finestra.&lt;/p&gt;&lt;p&gt;Rendila nitida, riduci il rumore e rifiniscila in modalità esperto, poi salva il risultato o invialo a un altro programma.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Keenframe sul web&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Alle Dateien</source>
            <translation>Tutti i file</translation>
        </message>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>File di progetto Keenframe</translation>
        </message>
        <message>
            <source>Automatisch gespeichertes Projekt</source>
            <translation>Progetto salvato automaticamente</translation>
        </message>
        <message>
            <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
            <translation>È stato trovato un progetto salvato automaticamente. Vuoi caricarlo?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>64-Bit</source>
            <translation>64 bit</translation>
        </message>
        <message>
            <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
            <translation>Le dimensioni dell'immagine non possono essere cambiate in modalità plug-in filtro.</translation>
        </message>
        <message>
            <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
            <translation>Non è possibile caricare nuove immagini in modalità plug-in filtro.</translation>
        </message>
        <message>
            <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
            <translation>L'elaborazione in batch non può essere avviata in modalità plug-in filtro.</translation>
        </message>
        <message>
            <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
            <translation>I browser di immagini non sono utilizzabili in modalità plug-in filtro.</translation>
        </message>
        <message>
            <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
            <translation>Le immagini del plug-in filtro non possono essere caricate in modalità autonoma. Chiudi il programma autonomo.</translation>
        </message>
        <message>
            <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
            <translation>In modalità plug-in filtro le immagini possono essere rimandate solo al plug-in filtro.</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Informazioni</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Startseite</source>
            <translation>Pagina iniziale</translation>
        </message>
        <message>
            <source>Projekt öffnen...</source>
            <translation>Apri progetto...</translation>
        </message>
        <message>
            <source>Beispiel laden</source>
            <translation>Carica esempio</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Salva progetto</translation>
        </message>
        <message>
            <source>Projekt speichern unter...</source>
            <translation>Salva progetto con nome...</translation>
        </message>
        <message>
            <source>Keenframe Einzelbild laden...</source>
            <translation>Carica immagine singola...</translation>
        </message>
        <message>
            <source>Bilddaten-Browser...</source>
            <translation>Browser immagini...</translation>
        </message>
        <message>
            <source>Verlauf anzeigen...</source>
            <translation>Mostra cronologia...</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern...</source>
            <translation>Salva immagine finale...</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken...</source>
            <translation>Stampa immagine finale...</translation>
        </message>
        <message>
            <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.</source>
            <translation>Invia l'immagine corrente all'applicazione scelta della famiglia di prodotti 'Lumora'.</translation>
        </message>
        <message>
            <source>Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.</source>
            <translation>Scegli un'applicazione della famiglia di prodotti 'Lumora' a cui inviare l'immagine.</translation>
        </message>
        <message>
            <source>Ergebnisbild extern öffnen</source>
            <translation>Apri l'immagine finale esternamente</translation>
        </message>
        <message>
            <source>Undopunkt setzen</source>
            <translation>Imposta punto di annullamento</translation>
        </message>
        <message>
            <source>Undopunkt holen</source>
            <translation>Ripristina punto di annullamento</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Cronologia</translation>
        </message>
        <message>
            <source>Bildsequenz Player</source>
            <translation>Lettore di sequenze di immagini</translation>
        </message>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visualizzatore di panorami</translation>
        </message>
        <message>
            <source>Compare Window</source>
            <translation>Finestra di confronto</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Esci</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping/post-elaborazione</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe...</source>
            <translation>Sviluppo RAW Keenframe...</translation>
        </message>
        <message>
            <source>Fenster zurücksetzen</source>
            <translation>Ripristina finestre</translation>
        </message>
        <message>
            <source>Einstellungen...</source>
            <translation>Impostazioni...</translation>
        </message>
        <message>
            <source>Keenframe Homepage</source>
            <translation>Sito web di Keenframe</translation>
        </message>
        <message>
            <source>Keenframe updatePage</source>
            <translation>Aggiornamenti di Keenframe</translation>
        </message>
        <message>
            <source>Statistik</source>
            <translation>Statistiche</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Über Keenframe...</source>
            <translation>Informazioni su Keenframe...</translation>
        </message>
        <message>
            <source>Shortcut Window...</source>
            <translation>Scorciatoie da tastiera...</translation>
        </message>
        <message>
            <source>Rawformat Window...</source>
            <translation>Formati RAW...</translation>
        </message>
        <message>
            <source>Informationsfenster</source>
            <translation>Finestra informazioni</translation>
        </message>
        <message>
            <source>Exif</source>
            <translation>EXIF</translation>
        </message>
        <message>
            <source>Histogramm</source>
            <translation>Istogramma</translation>
        </message>
        <message>
            <source>Interface ein/ausblenden</source>
            <translation>Mostra/nascondi interfaccia</translation>
        </message>
        <message>
            <source>StyleSheet %1</source>
            <translation>Stile %1</translation>
        </message>
        <message>
            <source>StyleSheet free</source>
            <translation>Stile personalizzato</translation>
        </message>
        <message>
            <source>Fontsize %1</source>
            <translation>Dimensione carattere %1</translation>
        </message>
        <message>
            <source>Addon importieren</source>
            <translation>Importa componente aggiuntivo</translation>
        </message>
        <message>
            <source>Addon entfernen</source>
            <translation>Rimuovi componente aggiuntivo</translation>
        </message>
        <message>
            <source>Addon Informationen</source>
            <translation>Info componente aggiuntivo</translation>
        </message>
        <message>
            <source>Datei</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Projekte...</source>
            <translation>Progetti...</translation>
        </message>
        <message>
            <source>Bearbeiten</source>
            <translation>Modifica</translation>
        </message>
        <message>
            <source>Ansicht</source>
            <translation>Visualizza</translation>
        </message>
        <message>
            <source>Styles...</source>
            <translation>Stili...</translation>
        </message>
        <message>
            <source>Fontsize...</source>
            <translation>Dimensione carattere...</translation>
        </message>
        <message>
            <source>Extras</source>
            <translation>Strumenti</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Guida</translation>
        </message>
        <message>
            <source>Addons</source>
            <translation>Componenti aggiuntivi</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Ambient</source>
            <translation>Colore cornice: ambiente</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Graukarte</source>
            <translation>Colore cornice: cartoncino grigio</translation>
        </message>
        <message>
            <source>Werkzeugleiste</source>
            <translation>Barra degli strumenti</translation>
        </message>
        <message>
            <source>Bildfunktionen</source>
            <translation>Funzioni immagine</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
            <translation>Memoria insufficiente per il salvataggio.</translation>
        </message>
        <message>
            <source>Dateifehler:</source>
            <translation>Errore di file:</translation>
        </message>
        <message>
            <source>konnte nicht erstellt werden</source>
            <translation>non può essere creato</translation>
        </message>
        <message>
            <source>gespeichert, ohne diese Metadaten:</source>
            <translation>salvato senza questi metadati:</translation>
        </message>
        <message>
            <source>Speichern erfolgreich</source>
            <translation>Salvataggio riuscito</translation>
        </message>
        <message>
            <source>Unbekanntes Dateiformat:</source>
            <translation>Formato di file sconosciuto:</translation>
        </message>
        <message>
            <source>wird als 8-Bit .tif gespeichert.</source>
            <translation>viene salvato come .tif a 8 bit.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .png gespeichert.</source>
            <translation>viene salvato come .png a 8 bit.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .jpg gespeichert.</source>
            <translation>viene salvato come .jpg a 8 bit.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .tiff gespeichert.</source>
            <translation>viene salvato come .tiff a 16 bit.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .png gespeichert.</source>
            <translation>viene salvato come .png a 16 bit.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .jp2 gespeichert.</source>
            <translation>viene salvato come .jp2 a 16 bit.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .ppm gespeichert.</source>
            <translation>viene salvato come .ppm a 16 bit.</translation>
        </message>
        <message>
            <source>wird als HDR .hdr gespeichert.</source>
            <translation>viene salvato come HDR .hdr.</translation>
        </message>
        <message>
            <source>wird als OpenEXR .exr gespeichert.</source>
            <translation>viene salvato come OpenEXR .exr.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .tif32 gespeichert.</source>
            <translation>viene salvato come .tif32 a 32 bit.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .pfm gespeichert.</source>
            <translation>viene salvato come .pfm a 32 bit.</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
            <translation>Memoria insufficiente per ritagliare l'immagine.</translation>
        </message>
        <message>
            <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
            <translation>L'area selezionata è più piccola della dimensione minima. L'area verrà adattata</translation>
        </message>
        <message>
            <source>Berechne Post Processing</source>
            <translation>Calcolo della post-elaborazione</translation>
        </message>
        <message>
            <source>Bilddaten werden gespiegelt</source>
            <translation>Riflessione dell'immagine</translation>
        </message>
        <message>
            <source>Bilddaten werden gedreht</source>
            <translation>Rotazione dell'immagine</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken</source>
            <translation>Stampa immagine finale</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Avviso</translation>
        </message>
        <message>
            <source>Nicht genug RAM zum Speichern verfügbar.</source>
            <translation>RAM insufficiente per il salvataggio.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Salva mappa di profondità</translation>
        </message>
        <message>
            <source>Tiefenkarte wird gespeichert</source>
            <translation>Salvataggio della mappa di profondità</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Salva maschera</translation>
        </message>
        <message>
            <source>Maske wird gespeichert</source>
            <translation>Salvataggio della maschera</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Carica immagine</translation>
        </message>
        <message>
            <source>Kurvendatei einladen</source>
            <translation>Carica file curva</translation>
        </message>
        <message>
            <source>Kuvendatei</source>
            <translation>File curva</translation>
        </message>
        <message>
            <source>Kurvendatei speichern</source>
            <translation>Salva file curva</translation>
        </message>
        <message>
            <source>Kurvendatei überschreiben?</source>
            <translation>Sostituire il file della curva?</translation>
        </message>
        <message>
            <source>Exif-Informationen</source>
            <translation>Informazioni EXIF</translation>
        </message>
        <message>
            <source>HDR-Histogramm</source>
            <translation>Istogramma</translation>
        </message>
        <message>
            <source>Informationen</source>
            <translation>Informazioni</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher vorhanden.</source>
            <translation>Memoria insufficiente.</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>MyProject</source>
            <translation>MioProgetto</translation>
        </message>
        <message>
            <source>Projekt überschreiben?</source>
            <translation>Sostituire il progetto?</translation>
        </message>
        <message>
            <source>Projekt überschreiben nicht nöglich</source>
            <translation>Impossibile sovrascrivere il progetto</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht überschrieben werden.</source>
            <translation>I progetti di esempio non possono essere sovrascritti.</translation>
        </message>
        <message>
            <source>Undo-Wiederherstellung</source>
            <translation>Recupero annullamento</translation>
        </message>
        <message>
            <source>Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>Il file di progetto %1 esiste già. Vuoi sostituirlo?</translation>
        </message>
        <message>
            <source>Bitte nur eine Datei einladen.</source>
            <translation>Carica un solo file.</translation>
        </message>
        <message>
            <source>keenframe Einzelbild laden</source>
            <translation>Carica immagine singola keenframe</translation>
        </message>
        <message>
            <source>Bildsequenz laden</source>
            <translation>Carica sequenza di immagini</translation>
        </message>
        <message>
            <source>Projekt nicht gespeichert. Speichern?</source>
            <translation>Progetto non salvato. Salvarlo?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Carica progetto</translation>
        </message>
        <message>
            <source>Projektdateien unvollständig.</source>
            <translation>File di progetto incompleti.</translation>
        </message>
        <message>
            <source>Projektdateien sind nicht kompatibel.</source>
            <translation>File di progetto non compatibili.</translation>
        </message>
        <message>
            <source>HDR Algorithmen</source>
            <translation>Algoritmi HDR</translation>
        </message>
        <message>
            <source>Expertenmodus</source>
            <translation>Modalità esperto</translation>
        </message>
        <message>
            <source>Bilddaten werden zugeschnitten</source>
            <translation>Ritaglio dell'immagine</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen...</source>
            <translation>Crea serie di esposizioni...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren...</source>
            <translation>Esporta serie di esposizioni...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Esporta serie di esposizioni</translation>
        </message>
        <message>
            <source>Dateien überschreiben?</source>
            <translation>Sostituire i file?</translation>
        </message>
        <message>
            <source>Folgende Dateien existieren bereits und werden ersetzt:</source>
            <translation>Questi file esistono già e verranno sostituiti:</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird erzeugt.</source>
            <translation>Creazione della serie di esposizioni.</translation>
        </message>
        <message>
            <source>Automatisch öffnen</source>
            <translation>Apri automaticamente</translation>
        </message>
        <message>
            <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
            <translation>Aprire la nuova serie di esposizioni nel tuo editor esterno?</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird exportiert.</source>
            <translation>Esportazione della serie di esposizioni.</translation>
        </message>
        <message>
            <source>Video speichern</source>
            <translation>Salva video</translation>
        </message>
        <message>
            <source>Video überschreiben?</source>
            <translation>Sostituire il video?</translation>
        </message>
        <message>
            <source>Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>Il file %1 esiste già. Vuoi sostituirlo?</translation>
        </message>
        <message>
            <source>Dieses Addon ist nicht kompatibel zu</source>
            <translation>Questo componente aggiuntivo non è compatibile con</translation>
        </message>
        <message>
            <source>Dieses Addon benötigt mindestens die Programmversion</source>
            <translation>Questo componente aggiuntivo richiede almeno la versione</translation>
        </message>
        <message>
            <source>Ihre Programmversion ist</source>
            <translation>La tua versione del programma è</translation>
        </message>
        <message>
            <source>Addon importiert</source>
            <translation>Componente aggiuntivo importato</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich importiert.</source>
            <translation>Il componente aggiuntivo è stato importato correttamente.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich:</source>
            <translation>RIAVVIO necessario:</translation>
        </message>
        <message>
            <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
            <translation>Per usare il componente aggiuntivo, chiudi il programma e riavvialo.</translation>
        </message>
        <message>
            <source>Es konnten keine importierten Addons gefunden werden.</source>
            <translation>Nessun componente aggiuntivo importato trovato.</translation>
        </message>
        <message>
            <source>Addon</source>
            <translation>Componente aggiuntivo</translation>
        </message>
        <message>
            <source>aktiv</source>
            <translation>attivo</translation>
        </message>
        <message>
            <source>deaktiviert</source>
            <translation>disattivato</translation>
        </message>
        <message>
            <source>erfordert</source>
            <translation>richiede</translation>
        </message>
        <message>
            <source>veränderte Dateien wurden festgestellt.</source>
            <translation>file modificati trovati.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich</source>
            <translation>RIAVVIO necessario</translation>
        </message>
        <message>
            <source>Aktivierung</source>
            <translation>attivazione</translation>
        </message>
        <message>
            <source>Deaktivierung</source>
            <translation>disattivazione</translation>
        </message>
        <message>
            <source>Addon Information</source>
            <translation>Info componente aggiuntivo</translation>
        </message>
        <message>
            <source>Wollen Sie das Addon wirklich entfernen?</source>
            <translation>Vuoi davvero rimuovere il componente aggiuntivo?</translation>
        </message>
        <message>
            <source>Addon entfernt</source>
            <translation>Componente aggiuntivo rimosso</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich entfernt.</source>
            <translation>Il componente aggiuntivo è stato rimosso correttamente.</translation>
        </message>
        <message>
            <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
            <translation>La modifica avrà effetto al prossimo avvio del programma.</translation>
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
            <translation>Novità</translation>
        </message>
        <message>
            <source>Update-Information</source>
            <translation>Informazioni sull'aggiornamento</translation>
        </message>
        <message>
            <source>Eine neue Version ist verfügbar</source>
            <translation>È disponibile una nuova versione</translation>
        </message>
        <message>
            <source>Zum Download bitte den Link anklicken</source>
            <translation>Fai clic sul link per scaricarla</translation>
        </message>
        <message>
            <source>Export nicht möglich</source>
            <translation>Esportazione impossibile</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht exportiert werden.</source>
            <translation>I progetti di esempio non possono essere esportati.</translation>
        </message>
        <message>
            <source>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</source>
            <translation>Il plug-in filtro non ha indicato dove mettere l'immagine finale. L'immagine non è stata consegnata.</translation>
        </message>
        <message>
            <source>Der Ordner des Originalbildes ist nicht bekannt.</source>
            <translation>La cartella dell'immagine originale non è nota.</translation>
        </message>
        <message>
            <source>Der Exportordner %1 kann nicht sicher verwendet werden.</source>
            <translation>La cartella di esportazione %1 non può essere usata in sicurezza.</translation>
        </message>
        <message>
            <source>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</source>
            <translation>Impossibile scrivere l'immagine finale. Il plug-in filtro non ha ancora ricevuto alcuna immagine.</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Scegli una cartella</translation>
        </message>
        <message>
            <source>Erstellt mit</source>
            <translation>Creato con</translation>
        </message>
        <message>
            <source>DARKframes auswählen</source>
            <translation>Scegli i DARK frame</translation>
        </message>
        <message>
            <source>FLATframes auswählen</source>
            <translation>Scegli i FLAT frame</translation>
        </message>
        <message>
            <source>LIGHTframes auswählen</source>
            <translation>Scegli i LIGHT frame</translation>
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
            <translation>Salva immagine sovrapposta</translation>
        </message>
        <message>
            <source>Gestapeltes Bild einladen</source>
            <translation>Carica immagine sovrapposta</translation>
        </message>
        <message>
            <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
            <translation>Vuoi caricare l'immagine sovrapposta risultante?</translation>
        </message>
        <message>
            <source>ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht überschrieben</source>
            <translation>è un collegamento simbolico o non è un file normale e non viene sovrascritto</translation>
        </message>
        <message>
            <source>Stapelverarbeitung...</source>
            <translation>Elaborazione in batch...</translation>
        </message>
        <message>
            <source>Stapelverarbeitung 32-Bit...</source>
            <translation>Elaborazione in batch a 32 bit...</translation>
        </message>
        <message>
            <source>RAW-Anpassung...</source>
            <translation>Regolazione RAW...</translation>
        </message>
        <message>
            <source>Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:</source>
            <translation>Il file di passaggio non è leggibile o non indica alcuna immagine:</translation>
        </message>
        <message>
            <source>Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann nicht geladen werden.</source>
            <translation>Il file di progetto non indica una codifica valida dei suoi dati immagine (SaveMode) e non può essere caricato.</translation>
        </message>
        <message>
            <source>Bild überschreiben?</source>
            <translation>Sostituire l'immagine?</translation>
        </message>
        <message>
            <source>Webseite öffnen</source>
            <translation>Apri pagina web</translation>
        </message>
        <message>
            <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser eingerichtet?</source>
            <translation>Impossibile aprire la pagina %1. È configurato un browser web?</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
            <translation>Memoria insufficiente per l'immagine sovrapposta</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für die Bildverrechnung</source>
            <translation>Memoria insufficiente per combinare le immagini</translation>
        </message>
        <message>
            <source>fehlt im Addon-Paket</source>
            <translation>manca nel pacchetto del componente aggiuntivo</translation>
        </message>
        <message>
            <source>keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)</source>
            <translation>non è un file normale (collegamento, pipe o dispositivo)</translation>
        </message>
        <message>
            <source>liegt außerhalb des Addon-Pakets</source>
            <translation>si trova fuori dal pacchetto del componente aggiuntivo</translation>
        </message>
        <message>
            <source>zu groß</source>
            <translation>troppo grande</translation>
        </message>
        <message>
            <source>XML zu tief verschachtelt oder zu umfangreich</source>
            <translation>XML annidato troppo in profondità o troppo grande</translation>
        </message>
        <message>
            <source>am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei</source>
            <translation>al suo posto nella cartella dei componenti aggiuntivi c'è un collegamento o qualcosa che non è un file normale</translation>
        </message>
        <message>
            <source>konnte nicht kopiert werden</source>
            <translation>non è stato possibile copiarlo</translation>
        </message>
        <message>
            <source>Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:</source>
            <translation>Il componente aggiuntivo è stato importato, ma questi file non sono stati acquisiti:</translation>
        </message>
        <message>
            <source>und %1 weitere</source>
            <translation>e altri %1</translation>
        </message>
        <message>
            <source>Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start nicht aktiviert.</source>
            <translation>Non è stato possibile scrivere l'elenco dei file del componente aggiuntivo; il componente aggiuntivo non verrà attivato al prossimo avvio.</translation>
        </message>
        <message>
            <source>Farbprofil (ICC)</source>
            <translation>Profilo colore (ICC)</translation>
        </message>
        <message>
            <source>Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.</source>
            <translation>L'immagine è stata salvata, ma senza questi metadati dell'origine: %1.</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer Einstellung berechnet es neu.</source>
            <translation>Calcolo interrotto: l'immagine mostra ancora lo stato precedente. %1 o la prossima modifica di un'impostazione la ricalcola.</translation>
        </message>
    </context>
    <context>
        <name>HDROperatorDockWidget</name>
        <message>
            <source>HDR Presets</source>
            <translation>Preset HDR</translation>
        </message>
        <message>
            <source>tooltip HDRPreset Groupbox</source>
            <translation>Scegli come le esposizioni vengono unite in un'immagine: ogni preset imposta il metodo di unione e la sua regolazione fine.</translation>
        </message>
        <message>
            <source>tooltip HDRSmoothing Groupbox</source>
            <translation>Quanto morbidamente l'unione passa da un'esposizione all'altra.</translation>
        </message>
        <message>
            <source>HDROperatorDockWidget keenframe</source>
            <translation>&lt;h3&gt;Algoritmi HDR&lt;/h3&gt;&lt;p&gt;Scegli il metodo che unisce la serie di esposizioni in un'immagine. I preset combinano un metodo con impostazioni per transizioni nitide o morbide.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smussatura</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>morbido</translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Esporta -&gt; Lightroom</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Esporta -&gt; Photoshop</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Esporta -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Rifinisci e rimanda il risultato a Lightroom.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Rifinisci e rimanda il risultato a Photoshop.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Rifinisci e rimanda il risultato a Photoshop Elements.</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Annulla il passaggio e chiudi senza inviare un risultato.</translation>
        </message>
        <message>
            <source>HDR Methode</source>
            <translation>Metodo HDR</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Groupbox</source>
            <translation>Come vengono fuse le esposizioni.</translation>
        </message>
        <message>
            <source>tooltip 32-Bit HDR</source>
            <translation>Fusione discreta (32 bit).</translation>
        </message>
        <message>
            <source>tooltip 64-Bit ultra HDR</source>
            <translation>Fusione integrale (64 bit, ultra HDR).</translation>
        </message>
        <message>
            <source>Szenario</source>
            <translation>Scenario</translation>
        </message>
        <message>
            <source>Metrik: Tageslicht</source>
            <translation>Metrica: luce diurna</translation>
        </message>
        <message>
            <source>Metrik: Landschaft</source>
            <translation>Metrica: paesaggio</translation>
        </message>
        <message>
            <source>Metrik: blaue Stunde</source>
            <translation>Metrica: ora blu</translation>
        </message>
        <message>
            <source>Metrik: Architektur</source>
            <translation>Metrica: architettura</translation>
        </message>
        <message>
            <source>Metrik: Innenraum</source>
            <translation>Metrica: interni</translation>
        </message>
        <message>
            <source>Metrik: Nachtaufnahme</source>
            <translation>Metrica: scatto notturno</translation>
        </message>
        <message>
            <source>Metrik: Innen &amp; Außen</source>
            <translation>Metrica: interno &amp; esterno</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Metric Combobox</source>
            <translation>Il tipo di scena per cui è regolata la fusione integrale.</translation>
        </message>
        <message>
            <source>Diskrete Fusion (standard)</source>
            <translation>Fusione discreta (standard)</translation>
        </message>
        <message>
            <source>Integrale Fusion (Ultra HDR)</source>
            <translation>Fusione integrale (ultra HDR)</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Combobox</source>
            <translation>Il metodo di fusione.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Rimozione fantasmi</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Rimuove i fantasmi di ciò che si è mosso tra le esposizioni.</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Usa MTB locale</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Rileva il movimento localmente, secondo il tipo di soggetto.</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paesaggio/cielo</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Strade/edifici</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Persone/animali</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Auto sportive/fuoco</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Il tipo di soggetto che si è mosso.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Quanto viene miscelata la correzione dei fantasmi.</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Con quanta nettezza si distinguono le aree in movimento.</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>Le esposizioni sono fotogrammi di un panorama.</translation>
        </message>
        <message>
            <source>Tiefenkarte</source>
            <translation>Mappa di profondità</translation>
        </message>
        <message>
            <source>Tiefenkarte invertieren</source>
            <translation>Inverti mappa di profondità</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte invertieren checkbox</source>
            <translation>Scambia vicino e lontano nella mappa di profondità.</translation>
        </message>
        <message>
            <source>Depthmap Glättung</source>
            <translation>Smussatura della mappa di profondità</translation>
        </message>
        <message>
            <source>Tooltip Depthmap Smooth Slider</source>
            <translation>Quanto viene smussata la mappa di profondità.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Salva mappa di profondità</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte speichern button</source>
            <translation>Salva la mappa di profondità della serie come immagine.</translation>
        </message>
        <message>
            <source>HDR-Dynamik</source>
            <translation>Dinamica HDR</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compressione</translation>
        </message>
        <message>
            <source>HDR Dynamik Slider Tooltip</source>
            <translation>Comprime o espande la gamma dinamica dell'immagine unita.</translation>
        </message>
        <message>
            <source>Hochkontrast</source>
            <translation>Contrasto</translation>
        </message>
        <message>
            <source>Optimal</source>
            <translation>Ottimale</translation>
        </message>
        <message>
            <source>Komprimiert</source>
            <translation>Compressa</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Hochkontrast Button</source>
            <translation>Imposta dall'immagine la dinamica per un contrasto elevato.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Optimal Button</source>
            <translation>Imposta dall'immagine una dinamica equilibrata.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Komprimiert Button</source>
            <translation>Imposta dall'immagine una dinamica compressa.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik Label Tooltip</source>
            <translation>La curva tonale applicata dall'impostazione della dinamica.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik anzeige</source>
            <translation>La gamma dinamica dell'immagine unita.</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur aktivieren?</source>
            <translation>Attivare la rimozione fantasmi automatica?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
            <translation>Eliminare davvero i pesi correnti e attivare la rimozione fantasmi automatica?</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur deaktivieren?</source>
            <translation>Disattivare la rimozione fantasmi automatica?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
            <translation>Eliminare davvero i pesi correnti e disattivare la rimozione fantasmi?</translation>
        </message>
        <message>
            <source>HDR-Dynamik Optimierung</source>
            <translation>Ottimizzazione della dinamica HDR</translation>
        </message>
        <message>
            <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
            <translation>Si consiglia di ottimizzare la dinamica HDR in modalità anteprima. Attivarla per ora?</translation>
        </message>
        <message>
            <source>Dynamik: nur im Vollbild-Modus</source>
            <translation>Dinamica: solo a dimensione piena</translation>
        </message>
        <message>
            <source>Dynamik:</source>
            <translation>Dinamica:</translation>
        </message>
        <message>
            <source>individuell</source>
            <translation>personalizzato</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normale</translation>
        </message>
        <message>
            <source>sehr weich</source>
            <translation>molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset Durchschintt</source>
            <translation>Media</translation>
        </message>
        <message>
            <source>HDR Preset Entropie scharf</source>
            <translation>Entropia nitida</translation>
        </message>
        <message>
            <source>HDR Preset Entropie normal</source>
            <translation>Entropia normale</translation>
        </message>
        <message>
            <source>HDR Preset Entropie weich</source>
            <translation>Entropia morbida</translation>
        </message>
        <message>
            <source>HDR Preset Entropie sehr weich</source>
            <translation>Entropia molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset LumDist scharf</source>
            <translation>Distanza di luminanza nitida</translation>
        </message>
        <message>
            <source>HDR Preset LumDist normal</source>
            <translation>Distanza di luminanza normale</translation>
        </message>
        <message>
            <source>HDR Preset LumDist weich</source>
            <translation>Distanza di luminanza morbida</translation>
        </message>
        <message>
            <source>HDR Preset LumDist sehr weich</source>
            <translation>Distanza di luminanza molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix scharf</source>
            <translation>Mix di colori nitido</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix weich</source>
            <translation>Mix di colori morbido</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix sehr weich</source>
            <translation>Mix di colori molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr scharf</source>
            <translation>Entropia di luminanza nitida</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr weich</source>
            <translation>Entropia di luminanza morbida</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr sehr weich</source>
            <translation>Entropia di luminanza molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB scharf</source>
            <translation>Luminanza RGB nitida</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB weich</source>
            <translation>Luminanza RGB morbida</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB sehr weich</source>
            <translation>Luminanza RGB molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset linLum scharf</source>
            <translation>Luminanza lineare nitida</translation>
        </message>
        <message>
            <source>HDR Preset linLum weich</source>
            <translation>Luminanza lineare morbida</translation>
        </message>
        <message>
            <source>HDR Preset linLum sehr weich</source>
            <translation>Luminanza lineare molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset logLum scharf</source>
            <translation>Luminanza log nitida</translation>
        </message>
        <message>
            <source>HDR Preset logLum weich</source>
            <translation>Luminanza log morbida</translation>
        </message>
        <message>
            <source>HDR Preset logLum sehr weich</source>
            <translation>Luminanza log molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset quadLum scharf</source>
            <translation>Luminanza quadratica nitida</translation>
        </message>
        <message>
            <source>HDR Preset quadLum weich</source>
            <translation>Luminanza quadratica morbida</translation>
        </message>
        <message>
            <source>HDR Preset quadLum sehr weich</source>
            <translation>Luminanza quadratica molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset Sat scharf</source>
            <translation>Saturazione nitida</translation>
        </message>
        <message>
            <source>HDR Preset Sat weich</source>
            <translation>Saturazione morbida</translation>
        </message>
        <message>
            <source>HDR Preset Sat sehr weich</source>
            <translation>Saturazione molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset absDist scharf</source>
            <translation>Distanza assoluta nitida</translation>
        </message>
        <message>
            <source>HDR Preset absDist normal</source>
            <translation>Distanza assoluta normale</translation>
        </message>
        <message>
            <source>HDR Preset absDist weich</source>
            <translation>Distanza assoluta morbida</translation>
        </message>
        <message>
            <source>HDR Preset absDist sehr weich</source>
            <translation>Distanza assoluta molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset Detail scharf</source>
            <translation>Dettaglio nitido</translation>
        </message>
        <message>
            <source>HDR Preset Detail weich</source>
            <translation>Dettaglio morbido</translation>
        </message>
        <message>
            <source>HDR Preset Detail sehr weich</source>
            <translation>Dettaglio molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail scharf</source>
            <translation>Dettaglio RGB nitido</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail weich</source>
            <translation>Dettaglio RGB morbido</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail sehr weich</source>
            <translation>Dettaglio RGB molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist scharf</source>
            <translation>Distanza assoluta RGB nitida</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist normal</source>
            <translation>Distanza assoluta RGB normale</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist weich</source>
            <translation>Distanza assoluta RGB morbida</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist sehr weich</source>
            <translation>Distanza assoluta RGB molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie scharf</source>
            <translation>Entropia massima nitida</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie normal</source>
            <translation>Entropia massima normale</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie weich</source>
            <translation>Entropia massima morbida</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie sehr weich</source>
            <translation>Entropia massima molto morbida</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE scharf</source>
            <translation>Focus stacking MSE nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE weich</source>
            <translation>Focus stacking MSE morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE sehr weich</source>
            <translation>Focus stacking MSE molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE scharf</source>
            <translation>Focus stacking MCE nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE weich</source>
            <translation>Focus stacking MCE morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE sehr weich</source>
            <translation>Focus stacking MCE molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE scharf</source>
            <translation>Focus stacking PMSE nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE weich</source>
            <translation>Focus stacking PMSE morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE sehr weich</source>
            <translation>Focus stacking PMSE molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE scharf</source>
            <translation>Focus stacking PMCE nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE weich</source>
            <translation>Focus stacking PMCE morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE sehr weich</source>
            <translation>Focus stacking PMCE molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB scharf</source>
            <translation>Focus stacking RGB nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB weich</source>
            <translation>Focus stacking RGB morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB sehr weich</source>
            <translation>Focus stacking RGB molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar scharf</source>
            <translation>Focus stacking varianza nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar weich</source>
            <translation>Focus stacking varianza morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar sehr weich</source>
            <translation>Focus stacking varianza molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin scharf</source>
            <translation>Focus stacking lineare nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin weich</source>
            <translation>Focus stacking lineare morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin sehr weich</source>
            <translation>Focus stacking lineare molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum scharf</source>
            <translation>Focus stacking luminanza nitido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum weich</source>
            <translation>Focus stacking luminanza morbido</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum sehr weich</source>
            <translation>Focus stacking luminanza molto morbido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian scharf</source>
            <translation>Rimuovi dettaglio (mediana) nitido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian normal</source>
            <translation>Rimuovi dettaglio (mediana) normale</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian weich</source>
            <translation>Rimuovi dettaglio (mediana) morbido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM scharf</source>
            <translation>Rivela dettaglio (luminanza) nitido</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM normal</source>
            <translation>Rivela dettaglio (luminanza) normale</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM weich</source>
            <translation>Rivela dettaglio (luminanza) morbido</translation>
        </message>
    </context>
    <context>
        <name>HDROperators.xml</name>
        <message>
            <source>Durchschnitt</source>
            <translation>Media</translation>
        </message>
        <message>
            <source>Entropie</source>
            <translation>Entropia</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Raggio</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Halo-Anpassung</source>
            <translation>Regolazione aloni</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>leggero</translation>
        </message>
        <message>
            <source>Entrauschung</source>
            <translation>Riduzione del rumore</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>morbido</translation>
        </message>
        <message>
            <source>Nacht-Tag</source>
            <translation>Notte-giorno</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Notte</translation>
        </message>
        <message>
            <source>Tag</source>
            <translation>Giorno</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smussatura</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>duro</translation>
        </message>
        <message>
            <source>tooltip Radius</source>
            <translation>Portata dell'unione intorno a ogni pixel.</translation>
        </message>
        <message>
            <source>tooltip Halo Anpassung</source>
            <translation>Riduce gli aloni lungo i contorni forti.</translation>
        </message>
        <message>
            <source>tooltip Entrauschung</source>
            <translation>Quanto rumore delle esposizioni scure viene soppresso.</translation>
        </message>
        <message>
            <source>tooltip Nacht-Tag</source>
            <translation>Sposta la ponderazione verso le esposizioni scure o chiare.</translation>
        </message>
        <message>
            <source>tooltip Glättung</source>
            <translation>Quanto dolcemente cambiano i pesi nell'immagine.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDRaverage</source>
            <translation>Media: ogni esposizione conta secondo il suo peso; calmo e naturale.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelFastHDRentropy</source>
            <translation>Entropia: ogni area prende l'esposizione più ricca di dettagli; nitido e contrastato.</translation>
        </message>
    </context>
    <context>
        <name>HDROptionsWindow</name>
        <message>
            <source>Qualität</source>
            <translation>Qualità</translation>
        </message>
        <message>
            <source>Warnung CalcOptions</source>
            <translation>Queste impostazioni cambiano ogni calcolo. Valori alti richiedono molto più tempo.</translation>
        </message>
        <message>
            <source>Berechnungsqualität</source>
            <translation>Qualità di calcolo</translation>
        </message>
        <message>
            <source>minimal</source>
            <translation>minima</translation>
        </message>
        <message>
            <source>maximal</source>
            <translation>massima</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>m_pQualitySlider</source>
            <translation>Qualità del calcolo: valori alti campionano più punti e richiedono più tempo.</translation>
        </message>
        <message>
            <source>Superquadrik</source>
            <translation>Superquadrica</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>piccolo</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>m_pSuperquadricSlider</source>
            <translation>Forma dell'area di campionamento, dal rombo al quadrato.</translation>
        </message>
        <message>
            <source>m_pQualityLabel</source>
            <translation>Area di campionamento della qualità e forma correnti.</translation>
        </message>
        <message>
            <source>Abtastrate</source>
            <translation>Campionamento</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normale</translation>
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
            <translation>estremo</translation>
        </message>
        <message>
            <source>ultimativ</source>
            <translation>massimo</translation>
        </message>
        <message>
            <source>Tooltip Abtastrate low</source>
            <translation>Densità di campionamento: valori alti danno risultati più fini e richiedono più tempo.</translation>
        </message>
        <message>
            <source>HDR Optionen</source>
            <translation>Opzioni HDR</translation>
        </message>
        <message>
            <source>Glättungsmodus</source>
            <translation>Modalità di smussatura</translation>
        </message>
        <message>
            <source>Linear</source>
            <translation>Lineare</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>Bilineare</translation>
        </message>
        <message>
            <source>Trilinear</source>
            <translation>Trilineare</translation>
        </message>
        <message>
            <source>Quadlinear</source>
            <translation>Quadrilineare</translation>
        </message>
        <message>
            <source>m_pBlurModeComboBox</source>
            <translation>Come l'immagine unita viene smussata tra i punti di campionamento.</translation>
        </message>
        <message>
            <source>Belichtungskurve</source>
            <translation>Curva di esposizione</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>scuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>chiaro</translation>
        </message>
        <message>
            <source>m_pOptimizeSlider</source>
            <translation>Curva di luminosità dell'immagine unita: a sinistra più scura, a destra più chiara.</translation>
        </message>
        <message>
            <source>m_pOptimizeLabel</source>
            <translation>La curva di esposizione dell'impostazione corrente.</translation>
        </message>
        <message>
            <source>Tonemapping Optionen</source>
            <translation>Opzioni di tone mapping</translation>
        </message>
        <message>
            <source>Iterationen</source>
            <translation>Iterazioni</translation>
        </message>
        <message>
            <source>keine</source>
            <translation>nessuna</translation>
        </message>
        <message>
            <source>Tooltip Options m_pTM3dRSlider</source>
            <translation>Numero di passaggi di nitidezza 3D dopo un operatore di tone mapping.</translation>
        </message>
        <message>
            <source>Luminanzkonvertierung</source>
            <translation>Conversione della luminanza</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Utente</translation>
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
            <translation>Pesi di rosso, verde e blu nella luminosità di un pixel.</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rosso</translation>
        </message>
        <message>
            <source>m_pLuminanceRSlider</source>
            <translation>Quota di rosso nella luminosità.</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Verde</translation>
        </message>
        <message>
            <source>m_pLuminanceGSlider</source>
            <translation>Quota di verde nella luminosità.</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Blu</translation>
        </message>
        <message>
            <source>m_pLuminanceBSlider</source>
            <translation>Quota di blu nella luminosità.</translation>
        </message>
        <message>
            <source>m_pLuminanceColorLabel</source>
            <translation>Tutti i colori della ruota dei colori.</translation>
        </message>
        <message>
            <source>m_pLuminanceGrayLabel</source>
            <translation>La ruota dei colori come luminosità con i pesi correnti.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 5</source>
            <translation>Attenzione: il livello di campionamento 5 rende ogni calcolo molto lento.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 6</source>
            <translation>Attenzione: il livello di campionamento 6 rende ogni calcolo estremamente lento.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen</source>
            <translation>Impostazioni</translation>
        </message>
        <message>
            <source>Bildbearbeiter</source>
            <translation>Editor foto</translation>
        </message>
        <message>
            <source>Bildbearbeiter CS6</source>
            <translation>Editor foto CS6</translation>
        </message>
        <message>
            <source>Bildbearbeiter LR4</source>
            <translation>Editor foto LR4</translation>
        </message>
        <message>
            <source>Bildbearbeiter ELE11</source>
            <translation>Editor foto ELE11</translation>
        </message>
        <message>
            <source>Programm</source>
            <translation>Programma</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Esporta</translation>
        </message>
        <message>
            <source>Speicherformate</source>
            <translation>Formati di file</translation>
        </message>
        <message>
            <source>Automatiken</source>
            <translation>Automatismi</translation>
        </message>
        <message>
            <source>Standardpfade</source>
            <translation>Cartelle predefinite</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Progetti</translation>
        </message>
        <message>
            <source>Belichtungsreihen</source>
            <translation>Serie di esposizioni</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Immagini singole</translation>
        </message>
        <message>
            <source>Ergebnisbilder</source>
            <translation>Immagini finali</translation>
        </message>
        <message>
            <source>PATH_PROJECTS</source>
            <translation>Cartella in cui i file di progetto vengono aperti e salvati per primi.</translation>
        </message>
        <message>
            <source>PATH_SERIES</source>
            <translation>Cartella in cui si cercano per prime le serie di esposizioni.</translation>
        </message>
        <message>
            <source>PATH_SINGLE</source>
            <translation>Cartella in cui le immagini vengono aperte per prime.</translation>
        </message>
        <message>
            <source>PATH_RESULTS</source>
            <translation>Cartella in cui immagini finali, video ed esportazioni vengono salvati per primi.</translation>
        </message>
        <message>
            <source>PATH_PRESETS</source>
            <translation>Cartella per importare ed esportare preset e curve.</translation>
        </message>
        <message>
            <source>Pfad auswählen</source>
            <translation>Scegli cartella</translation>
        </message>
        <message>
            <source>Gamma Optionen</source>
            <translation>Opzioni gamma</translation>
        </message>
        <message>
            <source>HDR Gamma-Wert</source>
            <translation>Gamma HDR</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma Wert</source>
            <translation>Gamma applicato quando un'immagine viene salvata in un formato a virgola mobile.</translation>
        </message>
        <message>
            <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
            <translation>Usato solo per i formati a virgola mobile.</translation>
        </message>
        <message>
            <source>HDR-Gamma in der Bildanzeige</source>
            <translation>Gamma HDR nella visualizzazione</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma View</source>
            <translation>Mostra l'immagine con il gamma HDR applicato.</translation>
        </message>
        <message>
            <source>Sprache</source>
            <translation>Lingua</translation>
        </message>
        <message>
            <source>Anzeigesprache</source>
            <translation>Lingua dell'interfaccia</translation>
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
            <translation>Ha effetto dopo il riavvio del programma.</translation>
        </message>
        <message>
            <source>GPU Beschleunigung</source>
            <translation>Accelerazione GPU</translation>
        </message>
        <message>
            <source>OpenCL verwenden</source>
            <translation>Usa OpenCL</translation>
        </message>
        <message>
            <source>OpenCL aktivieren/deaktivieren</source>
            <translation>Attiva o disattiva il calcolo sulla scheda grafica (OpenCL).</translation>
        </message>
        <message>
            <source>OpenCL nicht verfügbar</source>
            <translation>OpenCL non disponibile</translation>
        </message>
        <message>
            <source>Groupbox ToolTips</source>
            <translation>Suggerimenti</translation>
        </message>
        <message>
            <source>Tooltips aktivieren</source>
            <translation>Mostra i suggerimenti</translation>
        </message>
        <message>
            <source>ToolTips aktivieren/deaktivieren</source>
            <translation>Mostra o nasconde queste spiegazioni sopra i controlli.</translation>
        </message>
        <message>
            <source>Fortschrittsanzeige</source>
            <translation>Indicatore di avanzamento</translation>
        </message>
        <message>
            <source>Fortschrittsbalken:</source>
            <translation>Barra di avanzamento:</translation>
        </message>
        <message>
            <source>tooltip ProgressBar ComboBox</source>
            <translation>Quando appare la finestra di avanzamento di un calcolo lungo.</translation>
        </message>
        <message>
            <source>ProgressBar Nie</source>
            <translation>Mai</translation>
        </message>
        <message>
            <source>ProgressBar nach 1/2 Sekunden</source>
            <translation>Dopo mezzo secondo</translation>
        </message>
        <message>
            <source>ProgressBar nach 1 Sekunden</source>
            <translation>Dopo un secondo</translation>
        </message>
        <message>
            <source>ProgressBar Immer</source>
            <translation>Sempre</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compressione</translation>
        </message>
        <message>
            <source>Stufe</source>
            <translation>Livello</translation>
        </message>
        <message>
            <source>aus</source>
            <translation>disattivato</translation>
        </message>
        <message>
            <source>Tooltip Projektkompression</source>
            <translation>Compressione dei dati nei progetti e nei punti di annullamento: livelli alti danno file più piccoli e richiedono più tempo.</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Annullamento</translation>
        </message>
        <message>
            <source>Undo-Speicherung</source>
            <translation>Memoria di annullamento</translation>
        </message>
        <message>
            <source>Undo Stufen in Projekten speichern</source>
            <translation>Salva i livelli di annullamento nei progetti</translation>
        </message>
        <message>
            <source>Tooltip Undo in Projekten speichern</source>
            <translation>Mantiene i livelli di annullamento quando si salva un progetto.</translation>
        </message>
        <message>
            <source>maximale Undo-Stufen</source>
            <translation>Livelli di annullamento massimi</translation>
        </message>
        <message>
            <source>beliebig</source>
            <translation>illimitati</translation>
        </message>
        <message>
            <source>tooltip m_pUndoMaxAmount</source>
            <translation>Quanti punti di annullamento vengono conservati al massimo.</translation>
        </message>
        <message>
            <source>minimal freier Speicherplatz</source>
            <translation>Spazio libero minimo su disco</translation>
        </message>
        <message>
            <source> GB</source>
            <translation> GB</translation>
        </message>
        <message>
            <source>Tooltip UndoSafetySpeicherplatz</source>
            <translation>I punti di annullamento vengono scritti solo finché resta libero almeno questo spazio su disco.</translation>
        </message>
        <message>
            <source>Groupbox Previewgröße</source>
            <translation>Dimensione anteprima</translation>
        </message>
        <message>
            <source>Previewgröße</source>
            <translation>Dimensione anteprima</translation>
        </message>
        <message>
            <source>1:1 Pixel</source>
            <translation>Pixel 1:1</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>veloce</translation>
        </message>
        <message>
            <source>Tooltip 1:1 Pixel</source>
            <translation>Calcola l'anteprima alle dimensioni piene dell'immagine.</translation>
        </message>
        <message>
            <source>Tooltip Schnell</source>
            <translation>Calcola l'anteprima a dimensioni ridotte per velocità.</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>megapixel</translation>
        </message>
        <message>
            <source>Tooltip HDR Preview Size</source>
            <translation>Dimensione dell'immagine di anteprima in megapixel.</translation>
        </message>
        <message>
            <source>Externe Programme</source>
            <translation>Programmi esterni</translation>
        </message>
        <message>
            <source>Exportformat:</source>
            <translation>Formato di esportazione:</translation>
        </message>
        <message>
            <source>TIF 8-Bit (*.tif)</source>
            <translation>TIF 8 bit (*.tif)</translation>
        </message>
        <message>
            <source>Jpeg 8-Bit (*.jpg)</source>
            <translation>JPEG 8 bit (*.jpg)</translation>
        </message>
        <message>
            <source>TIFF 16-Bit (*.tiff)</source>
            <translation>TIFF 16 bit (*.tiff)</translation>
        </message>
        <message>
            <source>tooltip Exportformat</source>
            <translation>Formato delle immagini passate a un altro programma.</translation>
        </message>
        <message>
            <source>Exportdateien im Originalpfad speichern</source>
            <translation>Salva i file esportati nella cartella originale</translation>
        </message>
        <message>
            <source>Tooltip im Originalpfad speichern</source>
            <translation>Scrive le immagini esportate accanto all'immagine sorgente, con il prefisso e il suffisso qui sotto.</translation>
        </message>
        <message>
            <source>Datei-Prefix:</source>
            <translation>Prefisso file:</translation>
        </message>
        <message>
            <source>Prefix eingeben</source>
            <translation>Testo messo davanti al nome del file. Solo lettere, cifre, spazi e - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Datei-Suffix:</source>
            <translation>Suffisso file:</translation>
        </message>
        <message>
            <source>Suffix eingeben</source>
            <translation>Testo messo dopo il nome del file. Solo lettere, cifre, spazi e - + ( ) _ #.</translation>
        </message>
        <message>
            <source>Suffix Extend on FileExist</source>
            <translation>Nome file risultante. Se il file esiste già, viene aggiunto un numero.</translation>
        </message>
        <message>
            <source>EXTERNAL_EDITOR</source>
            <translation>File del programma di editing a cui vengono inviate le immagini.</translation>
        </message>
        <message>
            <source>Programm auswählen</source>
            <translation>Scegli programma</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>kleine Datei</source>
            <translation>file piccolo</translation>
        </message>
        <message>
            <source>Tooltip jpg qualität</source>
            <translation>Qualità dei file JPEG salvati: valori bassi danno file più piccoli.</translation>
        </message>
        <message>
            <source>Optimiertes Jpeg</source>
            <translation>JPEG ottimizzato</translation>
        </message>
        <message>
            <source>Tooltip Jpeg optimize</source>
            <translation>Ottimizza le tabelle di codifica per file leggermente più piccoli.</translation>
        </message>
        <message>
            <source>Progressive Jpeg speichern</source>
            <translation>Salva JPEG progressivo</translation>
        </message>
        <message>
            <source>Tooltip Jpeg progressive</source>
            <translation>Salva file JPEG che si compongono in più passaggi durante il caricamento.</translation>
        </message>
        <message>
            <source>Tiff</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>nicht komprimiert</source>
            <translation>non compresso</translation>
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
            <translation>Compressione senza perdita dei file TIFF salvati.</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>png compress schnell</source>
            <translation>veloce</translation>
        </message>
        <message>
            <source>png compress normal</source>
            <translation>normale</translation>
        </message>
        <message>
            <source>png compress maximal</source>
            <translation>massima</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Png Compression Type</source>
            <translation>Compressione senza perdita dei file PNG: livelli forti richiedono più tempo.</translation>
        </message>
        <message>
            <source>Interlaced</source>
            <translation>Interlacciato</translation>
        </message>
        <message>
            <source>Tooltip png interlace</source>
            <translation>Salva file PNG che si compongono in più passaggi durante il caricamento.</translation>
        </message>
        <message>
            <source>Primäre Anzeige</source>
            <translation>Visualizzazione principale</translation>
        </message>
        <message>
            <source>Erste Bildanzeige:</source>
            <translation>Prima visualizzazione:</translation>
        </message>
        <message>
            <source>HDR-Bild</source>
            <translation>Immagine HDR</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping / post-elaborazione</translation>
        </message>
        <message>
            <source>Tooltip AutoFirstImage ComboBox</source>
            <translation>Quale immagine viene mostrata per prima dopo il caricamento.</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen</source>
            <translation>Richieste di conferma</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen immer anzeigen</source>
            <translation>Chiedi sempre prima dei comandi distruttivi</translation>
        </message>
        <message>
            <source>Tooltip Sicherheitsabfragen CheckBox</source>
            <translation>Chiede conferma prima di eliminare o ripristinare qualcosa.</translation>
        </message>
        <message>
            <source>automatische Undo-Punkte</source>
            <translation>Punti di annullamento automatici</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
            <translation>Punto di annullamento automatico prima dello sviluppo RAW</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoRAW CheckBox</source>
            <translation>Imposta un punto di annullamento prima dell'apertura dello sviluppo RAW.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
            <translation>Punto di annullamento automatico prima del pennello HDR</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoHDRpaint CheckBox</source>
            <translation>Imposta un punto di annullamento prima dell'apertura del pennello HDR.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
            <translation>Punto di annullamento automatico prima della correzione dei difetti del sensore</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoStencil CheckBox</source>
            <translation>Imposta un punto di annullamento prima dell'apertura della correzione di graffi e difetti del sensore.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
            <translation>Punto di annullamento automatico prima della pittura selettiva</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
            <translation>Imposta un punto di annullamento prima dell'avvio della pittura selettiva.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Preparazione dell'immagine</translation>
        </message>
        <message>
            <source>Bildvorbereitung bei Import anzeigen</source>
            <translation>Mostra la preparazione dell'immagine all'importazione</translation>
        </message>
        <message>
            <source>Tooltip BildvorbereitungImport CheckBox</source>
            <translation>Mostra lo sviluppo RAW prima di caricare le immagini dalla riga di comando.</translation>
        </message>
        <message>
            <source>Bildspeicherung</source>
            <translation>Salvataggio delle immagini</translation>
        </message>
        <message>
            <source>Beim Speichern CropWindow anzeigen</source>
            <translation>Mostra la finestra di ritaglio al salvataggio</translation>
        </message>
        <message>
            <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
            <translation>Permette di ritagliare e aggiungere una didascalia all'immagine prima di salvarla.</translation>
        </message>
        <message>
            <source>Bilddatenbrowser / Stapelverarbeitung</source>
            <translation>Browser immagini / elaborazione in batch</translation>
        </message>
        <message>
            <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
            <translation>Avvia il browser immagini con l'ultima cartella usata</translation>
        </message>
        <message>
            <source>Tooltip BatchAutoLoad CheckBox</source>
            <translation>Carica l'ultima cartella usata quando si apre il browser immagini.</translation>
        </message>
        <message>
            <source>im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren</source>
            <translation>Attiva 'includi sottocartelle' nel browser immagini / elaborazione in batch</translation>
        </message>
        <message>
            <source>Tooltip BatchRecursive CheckBox</source>
            <translation>Il browser immagini e l'elaborazione in batch leggono anche le sottocartelle.</translation>
        </message>
        <message>
            <source>Einstellungen auf Standardwerte zurücksetzen</source>
            <translation>Riporta le impostazioni di questa pagina ai valori predefiniti.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen Bestätigen</source>
            <translation>Applica le impostazioni e chiude la finestra.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Einstellungen Abbrechen</source>
            <translation>Chiude la finestra e ripristina le impostazioni memorizzate.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Applica</translation>
        </message>
        <message>
            <source>Einstellungen Übernehmen</source>
            <translation>Applica le impostazioni e lascia aperta la finestra.</translation>
        </message>
        <message>
            <source>HDROptionsWindow Fileformat</source>
            <translation>&lt;h3&gt;Formati di file&lt;/h3&gt;&lt;p&gt;La qualità &lt;b&gt;JPEG&lt;/b&gt; bilancia dimensione del file e dettaglio; i file ottimizzati e progressivi sono leggermente più piccoli e si compongono durante il caricamento.&lt;/p&gt;&lt;p&gt;La compressione &lt;b&gt;TIFF&lt;/b&gt; e &lt;b&gt;PNG&lt;/b&gt; è senza perdita: cambia solo la dimensione del file e il tempo di salvataggio.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Automatics</source>
            <translation>&lt;h3&gt;Automatismi&lt;/h3&gt;&lt;p&gt;Le &lt;b&gt;richieste di conferma&lt;/b&gt; proteggono da eliminazioni o ripristini per errore. I &lt;b&gt;punti di annullamento automatici&lt;/b&gt; vengono impostati prima degli strumenti che modificano direttamente l'immagine.&lt;/p&gt;&lt;p&gt;La &lt;b&gt;preparazione dell'immagine&lt;/b&gt; e la &lt;b&gt;finestra di ritaglio&lt;/b&gt; possono comparire automaticamente all'importazione e al salvataggio, e il &lt;b&gt;browser immagini&lt;/b&gt; può partire dall'ultima cartella usata.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Programm keenframe</source>
            <translation>&lt;h3&gt;Impostazioni&lt;/h3&gt;&lt;p&gt;Le &lt;b&gt;cartelle predefinite&lt;/b&gt; sono quelle in cui si aprono per prime le finestre di scelta dei file. La &lt;b&gt;lingua dell'interfaccia&lt;/b&gt; viene usata dal prossimo avvio del programma.&lt;/p&gt;&lt;p&gt;Con l'&lt;b&gt;accelerazione GPU&lt;/b&gt; gli operatori che la supportano girano sulla scheda grafica tramite OpenCL; senza, ogni calcolo usa tutti i core del processore.&lt;/p&gt;&lt;p&gt;L'&lt;b&gt;indicatore di avanzamento&lt;/b&gt; decide quando appare la finestra di avanzamento di un calcolo lungo.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow ToolTips</source>
            <translation>&lt;p&gt;I &lt;b&gt;suggerimenti&lt;/b&gt; spiegano ogni controllo quando il mouse vi si ferma sopra.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Compression</source>
            <translation>&lt;p&gt;La &lt;b&gt;compressione&lt;/b&gt; dei progetti rende più piccoli i file di progetto e i punti di annullamento; livelli alti allungano il salvataggio.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Undo</source>
            <translation>&lt;p&gt;I livelli di &lt;b&gt;annullamento&lt;/b&gt; possono essere salvati con un progetto. Il programma conserva al massimo il numero scelto di punti di annullamento e solo finché resta libero lo spazio su disco scelto.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Messagebox Erfordert einen Neustart des Programms.</source>
            <translation>La nuova lingua verrà usata dopo il riavvio del programma.</translation>
        </message>
        <message>
            <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
            <translation>Disattivare le richieste di conferma è pericoloso.</translation>
        </message>
        <message>
            <source>Dateiname</source>
            <translation>nomefile</translation>
        </message>
        <message>
            <source>Unzulässiger Export exe Pfad gefunden</source>
            <translation>Questo programma non può essere il proprio editor esterno; la voce è stata rimossa.</translation>
        </message>
        <message>
            <source>Alle Dateien (*)</source>
            <translation>Tutti i file (*)</translation>
        </message>
    </context>
    <context>
        <name>HDRPanoramaView</name>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visualizzatore di panorami</translation>
        </message>
        <message>
            <source>Panorama Reset</source>
            <translation>Ripristina</translation>
        </message>
        <message>
            <source>tooltip Panoramaview reset</source>
            <translation>Torna alla vista iniziale</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseVertikalInvert</source>
            <translation>Inverti la direzione verticale del mouse</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseHorizontalInvert</source>
            <translation>Inverti la direzione orizzontale del mouse</translation>
        </message>
        <message>
            <source>Panorama Automatic</source>
            <translation>Automatico</translation>
        </message>
        <message>
            <source>tooltip Panoramaview automatic</source>
            <translation>Lascia che la vista percorra il panorama da sola</translation>
        </message>
        <message>
            <source>Panorama Exit</source>
            <translation>Esci</translation>
        </message>
        <message>
            <source>tooltip Panoramaview verlassen</source>
            <translation>Chiudi il visualizzatore di panorami</translation>
        </message>
    </context>
    <context>
        <name>HDRPositionPicker</name>
        <message>
            <source>eSplGradation custom</source>
            <translation>Personalizzato</translation>
        </message>
        <message>
            <source>eSplGradation linear</source>
            <translation>Lineare</translation>
        </message>
        <message>
            <source>eSplGradation over exposed</source>
            <translation>Sovraesposto</translation>
        </message>
        <message>
            <source>eSplGradation under exposed</source>
            <translation>Sottoesposto</translation>
        </message>
        <message>
            <source>eSplGradation compress</source>
            <translation>Comprimi</translation>
        </message>
        <message>
            <source>eSplGradation expand</source>
            <translation>Espandi</translation>
        </message>
        <message>
            <source>eSplGradation compress intense</source>
            <translation>Comprimi molto</translation>
        </message>
        <message>
            <source>eSplGradation overexpand</source>
            <translation>Sovraespandi</translation>
        </message>
        <message>
            <source>eSplGradation bright light</source>
            <translation>Luce brillante</translation>
        </message>
        <message>
            <source>eSplGradation deep shadow</source>
            <translation>Ombra profonda</translation>
        </message>
        <message>
            <source>eSplGradation Artwork</source>
            <translation>Artistico</translation>
        </message>
        <message>
            <source>eSplGradation inverted</source>
            <translation>Invertito</translation>
        </message>
        <message>
            <source>eSplEffect custom</source>
            <translation>Personalizzato</translation>
        </message>
        <message>
            <source>eSplEffect flat</source>
            <translation>Piatto</translation>
        </message>
        <message>
            <source>eSplEffect lights</source>
            <translation>Luci</translation>
        </message>
        <message>
            <source>eSplEffect midtones</source>
            <translation>Mezzitoni</translation>
        </message>
        <message>
            <source>eSplEffect shadows</source>
            <translation>Ombre</translation>
        </message>
        <message>
            <source>eSplEffect extremes</source>
            <translation>Estremi</translation>
        </message>
        <message>
            <source>eSplEffect constant low</source>
            <translation>Crescente</translation>
        </message>
        <message>
            <source>eSplEffect cut extremes</source>
            <translation>Taglia gli estremi</translation>
        </message>
        <message>
            <source>eSplEffect protect light</source>
            <translation>Proteggi le luci</translation>
        </message>
        <message>
            <source>eSplEffect protect shadow</source>
            <translation>Proteggi le ombre</translation>
        </message>
        <message>
            <source>eSplEffect protect light&amp;shadow</source>
            <translation>Proteggi luci e ombre</translation>
        </message>
        <message>
            <source>eSplEffect centered</source>
            <translation>Centrato</translation>
        </message>
        <message>
            <source>Pipette</source>
            <translation>Preleva un colore dall'immagine</translation>
        </message>
        <message>
            <source>tooltip Position Picker Position Pick Button</source>
            <translation>Scegli la posizione con un clic nell'immagine</translation>
        </message>
        <message>
            <source>tooltip SplineToClipboard</source>
            <translation>Copia la curva negli appunti delle curve</translation>
        </message>
        <message>
            <source>tooltip SplineFromClipboard</source>
            <translation>Incolla la curva dagli appunti delle curve</translation>
        </message>
        <message>
            <source>tooltip SaveSpline</source>
            <translation>Salva la curva in un file</translation>
        </message>
        <message>
            <source>tooltip LoadSpline</source>
            <translation>Carica una curva da un file</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessListWidget</name>
        <message>
            <source>m_pFilterAllAct</source>
            <translation>Mostra tutte le categorie</translation>
        </message>
        <message>
            <source>m_pFilterEnhanceAct</source>
            <translation>Filtri dei contorni</translation>
        </message>
        <message>
            <source>m_pFilterGeometryAct</source>
            <translation>Filtri geometrici</translation>
        </message>
        <message>
            <source>m_pFilterExposureAct</source>
            <translation>Filtri di esposizione</translation>
        </message>
        <message>
            <source>m_pFilterColorizeAct</source>
            <translation>Filtri colore</translation>
        </message>
        <message>
            <source>m_pFilterSmoothAct</source>
            <translation>Filtri di smussatura</translation>
        </message>
        <message>
            <source>m_pFilterArtisticAct</source>
            <translation>Filtri artistici</translation>
        </message>
        <message>
            <source>m_pFilterMaskAct</source>
            <translation>Filtri maschera</translation>
        </message>
        <message>
            <source>m_pFilterPanoramaAct</source>
            <translation>Solo filtri panorama</translation>
        </message>
        <message>
            <source>m_pFilterNoneAct</source>
            <translation>Nascondi tutte le categorie</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessingDockWidget</name>
        <message>
            <source>Blendmode Normal</source>
            <translation>Normale</translation>
        </message>
        <message>
            <source>Blendmode Aufhellen</source>
            <translation>Schiarisci</translation>
        </message>
        <message>
            <source>Blendmode Abdunkeln</source>
            <translation>Scurisci</translation>
        </message>
        <message>
            <source>Blendmode Durchschnitt</source>
            <translation>Media</translation>
        </message>
        <message>
            <source>Blendmode Multiplizieren</source>
            <translation>Moltiplica</translation>
        </message>
        <message>
            <source>Blendmode Länge</source>
            <translation>Lunghezza</translation>
        </message>
        <message>
            <source>Blendmode Doppelte Stärke</source>
            <translation>Doppia intensità</translation>
        </message>
        <message>
            <source>Blendmode Kubisch</source>
            <translation>Cubico</translation>
        </message>
        <message>
            <source>Blendmode Euklidisch</source>
            <translation>Euclideo</translation>
        </message>
        <message>
            <source>Blendmode Überblenden</source>
            <translation>Sovrapponi</translation>
        </message>
        <message>
            <source>Blendmode Differenz</source>
            <translation>Differenza</translation>
        </message>
        <message>
            <source>Blendmode Negation</source>
            <translation>Negazione</translation>
        </message>
        <message>
            <source>Blendmode Ausschluss</source>
            <translation>Esclusione</translation>
        </message>
        <message>
            <source>Blendmode Invers Addieren</source>
            <translation>Addizione inversa</translation>
        </message>
        <message>
            <source>Blendmode Negativ Multiplizieren</source>
            <translation>Schermo</translation>
        </message>
        <message>
            <source>Blendmode Weiches Licht</source>
            <translation>Luce soffusa</translation>
        </message>
        <message>
            <source>Blendmode Hartes Licht</source>
            <translation>Luce intensa</translation>
        </message>
        <message>
            <source>Blendmode Lineares Licht</source>
            <translation>Luce lineare</translation>
        </message>
        <message>
            <source>Blendmode Strahlendes Licht</source>
            <translation>Luce vivida</translation>
        </message>
        <message>
            <source>Blendmode Lichtpunkt</source>
            <translation>Luce puntiforme</translation>
        </message>
        <message>
            <source>Blendmode Farbig abwedeln</source>
            <translation>Scherma colore</translation>
        </message>
        <message>
            <source>Blendmode Farbig nachbelichten</source>
            <translation>Brucia colore</translation>
        </message>
        <message>
            <source>Blendmode Linear abwedeln</source>
            <translation>Scherma lineare</translation>
        </message>
        <message>
            <source>Blendmode Linear nachbelichten</source>
            <translation>Brucia lineare</translation>
        </message>
        <message>
            <source>Blendmode Reflektieren</source>
            <translation>Riflesso</translation>
        </message>
        <message>
            <source>Blendmode Leuchten</source>
            <translation>Bagliore</translation>
        </message>
        <message>
            <source>Blendmode Farbe expandieren</source>
            <translation>Espandi colore</translation>
        </message>
        <message>
            <source>Blendmode Farbe komprimieren</source>
            <translation>Comprimi colore</translation>
        </message>
        <message>
            <source>Blendmode Harte Mischung</source>
            <translation>Miscela solida</translation>
        </message>
        <message>
            <source>Blendmode Quadratische Division</source>
            <translation>Divisione quadratica</translation>
        </message>
        <message>
            <source>Blendmode Phoenix</source>
            <translation>Fenice</translation>
        </message>
        <message>
            <source>Blendmode Division</source>
            <translation>Dividi</translation>
        </message>
        <message>
            <source>Blendmode Schatten dominieren</source>
            <translation>Dominano le ombre</translation>
        </message>
        <message>
            <source>Blendmode Mitteltöne dominieren</source>
            <translation>Dominano i mezzitoni</translation>
        </message>
        <message>
            <source>Blendmode Lichter dominieren</source>
            <translation>Dominano le luci</translation>
        </message>
        <message>
            <source>Blendmode Graustufen dominieren</source>
            <translation>Dominano i grigi</translation>
        </message>
        <message>
            <source>Blendmode Farben dominieren</source>
            <translation>Dominano i colori</translation>
        </message>
        <message>
            <source>Blendmode Rotkanal</source>
            <translation>Solo canale rosso</translation>
        </message>
        <message>
            <source>Blendmode Grünkanal</source>
            <translation>Solo canale verde</translation>
        </message>
        <message>
            <source>Blendmode Blaukanal</source>
            <translation>Solo canale blu</translation>
        </message>
        <message>
            <source>Blendmode kein Rotkanal</source>
            <translation>Tutto tranne il canale rosso</translation>
        </message>
        <message>
            <source>Blendmode kein Grünkanal</source>
            <translation>Tutto tranne il canale verde</translation>
        </message>
        <message>
            <source>Blendmode kein Blaukanal</source>
            <translation>Tutto tranne il canale blu</translation>
        </message>
        <message>
            <source>Tooltip LayerMode Browser Button</source>
            <translation>Mostra affiancate tutte le modalità di livello di questo operatore sull'immagine corrente.</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacità</translation>
        </message>
        <message>
            <source>Tooltip LayerEffekt SpinBox</source>
            <translation>Opacità del livello dell'operatore sull'immagine sottostante.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButton Select</source>
            <translation>Dipinge le aree su cui lavora questo operatore.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonCopy Select</source>
            <translation>Copia le aree di questo operatore negli appunti.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonPaste Select</source>
            <translation>Incolla le aree dagli appunti.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonClear Select</source>
            <translation>Rimuove tutte le aree di questo operatore.</translation>
        </message>
        <message>
            <source>Tooltip SliderButton Texture Select</source>
            <translation>Sceglie la texture che questo operatore applica all'immagine.</translation>
        </message>
        <message>
            <source>keine Parameter verfügbar</source>
            <translation>nessun parametro disponibile</translation>
        </message>
        <message>
            <source>HDRPostProcessingDockWidget keenframe VERSION_NORMAL</source>
            <translation>&lt;b&gt;Modalità esperto&lt;/b&gt;&lt;br/&gt;Regola con precisione gli operatori del preset corrente: attivali o disattivali, cambiane l'ordine trascinandoli e regola i parametri di ciascun operatore nella sua pagina.</translation>
        </message>
        <message>
            <source>Finalisieren</source>
            <translation>Rifinisci</translation>
        </message>
        <message>
            <source>tooltip Finalisieren Button</source>
            <translation>Modalità rifinitura: categorie di nitidezza, preset e ritocchi finali.</translation>
        </message>
        <message>
            <source>Experte</source>
            <translation>Esperto</translation>
        </message>
        <message>
            <source>tooltip Expertenmodus Button</source>
            <translation>Modalità esperto: la pila di operatori del preset corrente e i parametri di ciascun operatore.</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Lente</translation>
        </message>
        <message>
            <source>Tonemapping</source>
            <translation>Tone mapping</translation>
        </message>
        <message>
            <source>tooltip Tonemapping groupBox</source>
            <translation>Gli operatori di tone mapping.</translation>
        </message>
        <message>
            <source>Post-Processing Filter</source>
            <translation>Filtri di post-elaborazione</translation>
        </message>
        <message>
            <source>tooltip Post-Processing Filter groupBox</source>
            <translation>Tutti gli altri operatori, filtrati per categoria.</translation>
        </message>
        <message>
            <source>alle aktivieren</source>
            <translation>Mostra tutte le categorie</translation>
        </message>
        <message>
            <source>Masken Filter</source>
            <translation>Filtri maschera</translation>
        </message>
        <message>
            <source>Kantenfilter</source>
            <translation>Filtri dei contorni</translation>
        </message>
        <message>
            <source>Geometriefilter</source>
            <translation>Filtri geometrici</translation>
        </message>
        <message>
            <source>Belichtungsfilter</source>
            <translation>Filtri di esposizione</translation>
        </message>
        <message>
            <source>Farbfilter</source>
            <translation>Filtri colore</translation>
        </message>
        <message>
            <source>Glättungsfilter</source>
            <translation>Filtri di smussatura</translation>
        </message>
        <message>
            <source>künstlerische Filter</source>
            <translation>Filtri artistici</translation>
        </message>
        <message>
            <source>alle deaktivieren</source>
            <translation>Nascondi tutte le categorie</translation>
        </message>
        <message>
            <source>Web-Animationen</source>
            <translation>Animazioni web</translation>
        </message>
        <message>
            <source>tooltip Web-Animationen</source>
            <translation>Salva il risultato come animazione per pagine web.</translation>
        </message>
        <message>
            <source>Titel:</source>
            <translation>Titolo:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Title</source>
            <translation>Titolo mostrato con l'animazione.</translation>
        </message>
        <message>
            <source>Autor:</source>
            <translation>Autore:</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Autor</source>
            <translation>Autore mostrato con l'animazione.</translation>
        </message>
        <message>
            <source>Jpg-Qualität</source>
            <translation>Qualità JPEG</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>tooltip Jpg-Qualität</source>
            <translation>Qualità JPEG delle immagini dell'animazione.</translation>
        </message>
        <message>
            <source>Web-Animation speichern</source>
            <translation>Salva animazione web</translation>
        </message>
        <message>
            <source>tooltip Web-Animation speichern</source>
            <translation>Salva l'animazione web.</translation>
        </message>
        <message>
            <source>gewählte Filter</source>
            <translation>Filtri scelti</translation>
        </message>
        <message>
            <source>tooltip gewählte Filter groupBox</source>
            <translation>Gli operatori del preset corrente in ordine di elaborazione. Deseleziona una riga per disattivarne l'operatore; trascina le righe per riordinarle.</translation>
        </message>
        <message>
            <source>alle gewählten Filter aktivieren</source>
            <translation>Attiva tutti i filtri scelti</translation>
        </message>
        <message>
            <source>alle bis zum selektierten Filter einschalten</source>
            <translation>Attiva tutti i filtri fino a quello selezionato</translation>
        </message>
        <message>
            <source>nur selektierten Filter einschalten</source>
            <translation>Attiva solo il filtro selezionato</translation>
        </message>
        <message>
            <source>alle gewählten Filter deaktivieren</source>
            <translation>Disattiva tutti i filtri scelti</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Modalità panorama a 360 gradi</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Tratta l'immagine come un panorama a 360 gradi i cui bordi sinistro e destro si uniscono.</translation>
        </message>
        <message>
            <source>Tooltip Radiusanzeige ein/aus</source>
            <translation>Mostra o nasconde sull'anteprima il raggio del cursore in movimento.</translation>
        </message>
        <message>
            <source>tooltip Radar groupBox</source>
            <translation>Prima e dopo intorno al mouse. Clic per cambiare vista; %1 blocca la posizione.</translation>
        </message>
        <message>
            <source>Alle Operatoren entfernen</source>
            <translation>Rimuovi tutti gli operatori</translation>
        </message>
        <message>
            <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
            <translation>Rimuovere tutti gli operatori dall'elenco?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Layer Effekt: </source>
            <translation>Effetto livello: </translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Esporta -&gt; Lightroom</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Rifinisci e rimanda il risultato a Lightroom.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Esporta -&gt; Photoshop</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Rifinisci e rimanda il risultato a Photoshop.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Esporta -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Rifinisci e rimanda il risultato a Photoshop Elements.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Chiudi il programma senza rimandare un risultato.</translation>
        </message>
        <message>
            <source>Grauwandlung</source>
            <translation>Conversione in bianco e nero</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter Reset</source>
            <translation>Rimuovi il filtro colorato della conversione in bianco e nero.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter weiss</source>
            <translation>Conversione in bianco e nero neutra senza filtro colorato.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter rot</source>
            <translation>Filtro rosso: cieli più scuri, pelle più chiara.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter orange</source>
            <translation>Filtro arancione: più contrasto nei cieli.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter gelb</source>
            <translation>Filtro giallo: cieli leggermente più scuri.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter grun</source>
            <translation>Filtro verde: fogliame più chiaro.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter cyan</source>
            <translation>Filtro ciano: acqua e cieli più chiari.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter blau</source>
            <translation>Filtro blu: cieli più chiari, pelle più scura.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter violett</source>
            <translation>Filtro viola: toni blu e rossi più chiari.</translation>
        </message>
        <message>
            <source>Farbton</source>
            <translation>Tonalità</translation>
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
            <translation>Tonalità del filtro colorato usato per la conversione in bianco e nero.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>tooltip Greyscale Intensity Slider</source>
            <translation>Forza del filtro colorato usato per la conversione in bianco e nero.</translation>
        </message>
        <message>
            <source>Farbtonungen</source>
            <translation>Viraggi</translation>
        </message>
        <message>
            <source>tooltip Farbtonungen Groupbox</source>
            <translation>Vira il risultato con un tono di colore.</translation>
        </message>
        <message>
            <source>Tooltip ColorTones Reset</source>
            <translation>Rimuovi il viraggio.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 1</source>
            <translation>Viraggio seppia caldo.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 2</source>
            <translation>Viraggio blu freddo.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 3</source>
            <translation>Viraggio verde.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 4</source>
            <translation>Viraggio ciano.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 5</source>
            <translation>Viraggio smeraldo.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 6</source>
            <translation>Viraggio porpora.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 7</source>
            <translation>Viraggio dorato.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 8</source>
            <translation>Viraggio rosso.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Deckkraft Slider</source>
            <translation>Opacità del viraggio sull'immagine.</translation>
        </message>
        <message>
            <source>Sättigung</source>
            <translation>Saturazione</translation>
        </message>
        <message>
            <source>tooltip ColorTones Saturation Slider</source>
            <translation>Saturazione del viraggio.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Angle Slider</source>
            <translation>Tonalità del viraggio.</translation>
        </message>
        <message>
            <source>Kratzer/Sensorverunreinigungen</source>
            <translation>Graffi/polvere sul sensore</translation>
        </message>
        <message>
            <source>tooltip Kratzer &amp; Sensorfehler</source>
            <translation>Rimuovi graffi e polvere del sensore clonando da un'altra parte dell'immagine.</translation>
        </message>
        <message>
            <source>Korrekturfenster öffnen</source>
            <translation>Apri la correzione</translation>
        </message>
        <message>
            <source>tooltip Korrekturfenster Öffnen</source>
            <translation>Apre la finestra in cui si dipinge su graffi e macchie del sensore.</translation>
        </message>
        <message>
            <source>tooltip Stencil an/aus</source>
            <translation>Mostra o nascondi le correzioni dipinte nel risultato.</translation>
        </message>
        <message>
            <source>Bildschärfe</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1</source>
            <translation>Tutti i preset di nitidezza.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat4</source>
            <translation>Preset che riducono il mosso.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3</source>
            <translation>Preset che rimuovono foschia e nebbia.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2</source>
            <translation>Preset per la nitidezza generale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat5</source>
            <translation>Preset per ritratti.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat6</source>
            <translation>Ritratto originale senza preset.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat7</source>
            <translation>Immagine originale senza preset.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Preset Combobox</source>
            <translation>Scegli un preset di nitidezza della categoria selezionata.</translation>
        </message>
        <message>
            <source>Automatisch einstellen</source>
            <translation>Imposta automaticamente</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Auto</source>
            <translation>Analizza l'immagine e sceglie un preset di nitidezza generale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Auto</source>
            <translation>Analizza l'immagine e sceglie un preset contro sfocatura o foschia.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Auto</source>
            <translation>Analizza l'immagine e sceglie un preset per ritratti.</translation>
        </message>
        <message>
            <source>Methode</source>
            <translation>Metodo</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp1 Allgemein</source>
            <translation>Nitidezza generale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp2 DeBlur</source>
            <translation>Riduci il mosso e la sfocatura.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp3 Portrait</source>
            <translation>Nitidezza per ritratti che mantiene la pelle morbida.</translation>
        </message>
        <message>
            <source>Schärfen-Farbraum</source>
            <translation>Spazio colore della nitidezza</translation>
        </message>
        <message>
            <source>Tooltip SchärfenFarbraum Label</source>
            <translation>I pesi dei colori con cui la nitidezza valuta la luminosità.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Mittelwert</source>
            <translation>Pesi misurati dall'immagine.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Auge</source>
            <translation>Pesi dell'occhio umano (predefinito).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB weiss</source>
            <translation>Pesi uguali per rosso, verde e blu.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB rot</source>
            <translation>Nitidezza soprattutto sul canale rosso.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB orange</source>
            <translation>Nitidezza soprattutto su rosso e verde (arancione).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB gelb</source>
            <translation>Nitidezza soprattutto su rosso e verde (giallo).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB grun</source>
            <translation>Nitidezza soprattutto sul canale verde.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB cyan</source>
            <translation>Nitidezza soprattutto su verde e blu (ciano).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB blau</source>
            <translation>Nitidezza soprattutto sul canale blu.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB violett</source>
            <translation>Nitidezza soprattutto su rosso e blu (viola).</translation>
        </message>
        <message>
            <source>Allgemeine Bildschärfe</source>
            <translation>Nitidezza generale</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Reset</source>
            <translation>Ripristina la nitidezza generale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypLum</source>
            <translation>Aumenta la nitidezza solo della luminosità.</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosità</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypRGB</source>
            <translation>Aumenta la nitidezza di ogni canale colore.</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Colore</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidezza</translation>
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
            <translation>Intensità della nitidezza.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualità</translation>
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
            <translation>Qualità della nitidezza; valori alti richiedono più tempo.</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Riduzione rumore</translation>
        </message>
        <message>
            <source>Tooltip Cat1 DeNoise Slider</source>
            <translation>Riduzione del rumore prima della nitidezza.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Riduci il mosso</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Reset</source>
            <translation>Ripristina la riduzione della sfocatura.</translation>
        </message>
        <message>
            <source>Korrektur</source>
            <translation>Correzione</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Schärfe Slider</source>
            <translation>Intensità della correzione della sfocatura.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Raggio</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Radius Slider</source>
            <translation>Dimensione della sfocatura da correggere.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Quality Slider</source>
            <translation>Qualità della correzione della sfocatura.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finezza</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Feinheit Slider</source>
            <translation>Finezza dei dettagli corretti.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 DeNoise Slider</source>
            <translation>Riduzione del rumore della correzione della sfocatura.</translation>
        </message>
        <message>
            <source>Porträt optimieren</source>
            <translation>Ottimizza ritratto</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Reset</source>
            <translation>Ripristina la nitidezza per ritratti.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Schärfe Slider</source>
            <translation>Intensità della nitidezza per ritratti.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Feinheit Slider</source>
            <translation>Finezza dei dettagli resi nitidi.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 DeNoise Slider</source>
            <translation>Levigatura della pelle e del rumore.</translation>
        </message>
        <message>
            <source>Fotografische Einstellungen</source>
            <translation>Impostazioni fotografiche</translation>
        </message>
        <message>
            <source>Tooltip SharpenGeneral Reset</source>
            <translation>Ripristina le impostazioni fotografiche.</translation>
        </message>
        <message>
            <source>Dunst entfernen</source>
            <translation>Rimuovi foschia</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Dunst Slider</source>
            <translation>Rimuove foschia e nebbia.</translation>
        </message>
        <message>
            <source>Brillance</source>
            <translation>Brillantezza</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brillance Slider</source>
            <translation>Distribuisce i toni per un'immagine brillante.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brightness Slider</source>
            <translation>Luminosità dell'immagine.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Color Slider</source>
            <translation>Intensità dei colori dell'immagine.</translation>
        </message>
        <message>
            <source>Struktur</source>
            <translation>Struttura</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Struktur Slider</source>
            <translation>Contrasto locale delle strutture fini.</translation>
        </message>
        <message>
            <source>Korrektur nicht notwendig</source>
            <translation>Correzione non necessaria</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den Eindruck der Überschärfung zu vermeiden.</source>
            <translation>La tua foto sembra già nitida. Una correzione della sfocatura è sconsigliata, per evitare un aspetto troppo nitido.</translation>
        </message>
        <message>
            <source>Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst &amp; Nebelkorrektur wird abgeraten.</source>
            <translation>La foto sembra già brillante. Una correzione di foschia e nebbia è sconsigliata.</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Deblur</source>
            <translation>Immagine originale (deblur)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Allg</source>
            <translation>Immagine originale (generale)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Portrait</source>
            <translation>Immagine originale (ritratto)</translation>
        </message>
        <message>
            <source>ShPr: Schärfe leicht verbessern</source>
            <translation>Migliora leggermente la nitidezza</translation>
        </message>
        <message>
            <source>ShPr: Schärfe verbessern</source>
            <translation>Migliora la nitidezza</translation>
        </message>
        <message>
            <source>ShPr: Schärfe stark verbessern</source>
            <translation>Migliora molto la nitidezza</translation>
        </message>
        <message>
            <source>ShPr: Schärfe sehr stark verbessern</source>
            <translation>Migliora moltissimo la nitidezza</translation>
        </message>
        <message>
            <source>ShPr: farbstarkes Bild schärfen</source>
            <translation>Nitidezza per un'immagine molto colorata</translation>
        </message>
        <message>
            <source>ShPr: leichten Dunst entfernen</source>
            <translation>Rimuovi foschia leggera</translation>
        </message>
        <message>
            <source>ShPr: deutlichen Dunst entfernen</source>
            <translation>Rimuovi foschia evidente</translation>
        </message>
        <message>
            <source>ShPr: starken Dunst entfernen</source>
            <translation>Rimuovi foschia forte</translation>
        </message>
        <message>
            <source>ShPr: intensiven Dunst entfernen</source>
            <translation>Rimuovi foschia intensa</translation>
        </message>
        <message>
            <source>ShPr: geringe Verwacklung korrigieren</source>
            <translation>Correggi un leggero mosso</translation>
        </message>
        <message>
            <source>ShPr: feine Verwacklung korrigieren</source>
            <translation>Correggi un mosso fine</translation>
        </message>
        <message>
            <source>ShPr: deutliche Verwacklung korrigieren</source>
            <translation>Correggi un mosso evidente</translation>
        </message>
        <message>
            <source>ShPr: starke Verwacklung korrigieren</source>
            <translation>Correggi un mosso forte</translation>
        </message>
        <message>
            <source>ShPr: intensive Verwacklung korrigieren</source>
            <translation>Correggi un mosso intenso</translation>
        </message>
        <message>
            <source>ShPr: maximale Verwacklung korrigieren</source>
            <translation>Correggi un mosso massimo</translation>
        </message>
        <message>
            <source>ShPr: Porträt - geringe Schärfe</source>
            <translation>Ritratto - nitidezza leggera</translation>
        </message>
        <message>
            <source>ShPr: Porträt - feine Schärfe</source>
            <translation>Ritratto - nitidezza fine</translation>
        </message>
        <message>
            <source>ShPr: Porträt - deutliche Schärfe</source>
            <translation>Ritratto - nitidezza evidente</translation>
        </message>
        <message>
            <source>ShPr: Porträt - hohe Schärfe</source>
            <translation>Ritratto - nitidezza elevata</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Soft-Look</source>
            <translation>Ritratto - effetto morbido</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Schwarz-Weiß</source>
            <translation>Ritratto - bianco e nero</translation>
        </message>
        <message>
            <source>ShPr: Benutzer</source>
            <translation>Impostazioni utente</translation>
        </message>
        <message>
            <source>Filmtyp</source>
            <translation>Tipo di pellicola</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp ResetButton</source>
            <translation>Torna a nessun tipo di pellicola.</translation>
        </message>
        <message>
            <source>Tooltip FilmType Browser Button</source>
            <translation>Mostra l'immagine con ogni tipo di pellicola tra cui scegliere.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp</source>
            <translation>L'aspetto pellicola applicato all'immagine.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PreButton</source>
            <translation>Applica il tipo di pellicola prima degli effetti della pila.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PostButton</source>
            <translation>Applica il tipo di pellicola dopo gli effetti della pila.</translation>
        </message>
        <message>
            <source>tooltip Filmtype Intensity Slider</source>
            <translation>Intensità dell'aspetto pellicola.</translation>
        </message>
        <message>
            <source>Körnung</source>
            <translation>Grana</translation>
        </message>
        <message>
            <source>tooltip Filmtype Graining Slider</source>
            <translation>Quantità di grana della pellicola.</translation>
        </message>
        <message>
            <source>Optimierungs-Assistent</source>
            <translation>Assistente di ottimizzazione</translation>
        </message>
        <message>
            <source>tooltip Optimierungs-Assistent</source>
            <translation>Propone valori ottimali per rumore, tono, chiarezza, colore e nitidezza.</translation>
        </message>
        <message>
            <source>Tooltip OptimizerVarianten Browser Button</source>
            <translation>Mostra l'immagine con ogni tipo di ottimizzazione tra cui scegliere.</translation>
        </message>
        <message>
            <source>Tooltip OptimizeType Combobox</source>
            <translation>Il carattere dell'ottimizzazione.</translation>
        </message>
        <message>
            <source>Optimierungstyp: natürlich</source>
            <translation>Ottimizzazione: naturale</translation>
        </message>
        <message>
            <source>Optimierungstyp: brillant</source>
            <translation>Ottimizzazione: brillante</translation>
        </message>
        <message>
            <source>Optimierungstyp: fein</source>
            <translation>Ottimizzazione: fine</translation>
        </message>
        <message>
            <source>Optimierungstyp: weich</source>
            <translation>Ottimizzazione: morbida</translation>
        </message>
        <message>
            <source>Optimierungstyp: intensiv</source>
            <translation>Ottimizzazione: intensa</translation>
        </message>
        <message>
            <source>Optimierungstyp: gedeckte Farben</source>
            <translation>Ottimizzazione: colori tenui</translation>
        </message>
        <message>
            <source>Optimierungstyp: High Key</source>
            <translation>Ottimizzazione: high key</translation>
        </message>
        <message>
            <source>Optimierungstyp: Low Key</source>
            <translation>Ottimizzazione: low key</translation>
        </message>
        <message>
            <source>Tooltip Optimizer Reset</source>
            <translation>Elimina ogni tendenza appresa dall'ottimizzatore.</translation>
        </message>
        <message>
            <source>Alle aktivieren</source>
            <translation>Attiva tutto</translation>
        </message>
        <message>
            <source>tooltip Optimize Alle aktivieren</source>
            <translation>Attiva tutte le ottimizzazioni.</translation>
        </message>
        <message>
            <source>Alle abschalten</source>
            <translation>Disattiva tutto</translation>
        </message>
        <message>
            <source>tooltip Optimize Alles abschalten</source>
            <translation>Disattiva tutte le ottimizzazioni.</translation>
        </message>
        <message>
            <source>tooltip OptimizerOpacity Slider</source>
            <translation>Intensità delle ottimizzazioni applicate.</translation>
        </message>
        <message>
            <source>optimale Entrauschung</source>
            <translation>Riduzione rumore ottimale</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Optimal</source>
            <translation>Riduce il rumore della quantità proposta.</translation>
        </message>
        <message>
            <source>schwächer</source>
            <translation>più debole</translation>
        </message>
        <message>
            <source>stärker</source>
            <translation>più forte</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Slider</source>
            <translation>Riduzione del rumore minore o maggiore di quella proposta.</translation>
        </message>
        <message>
            <source>optimaler Tonwert</source>
            <translation>Tono ottimale</translation>
        </message>
        <message>
            <source>tooltip Gamma Optimal</source>
            <translation>Imposta la luminosità proposta dei mezzitoni.</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>scuro</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>chiaro</translation>
        </message>
        <message>
            <source>tooltip Gamma Slider</source>
            <translation>Mezzitoni più scuri o più chiari di quanto proposto.</translation>
        </message>
        <message>
            <source>optimale Klarheit</source>
            <translation>Chiarezza ottimale</translation>
        </message>
        <message>
            <source>tooltip Klarheit Optimal</source>
            <translation>Aggiunge il contrasto locale proposto.</translation>
        </message>
        <message>
            <source>tooltip Klarheit Slider</source>
            <translation>Chiarezza minore o maggiore di quella proposta.</translation>
        </message>
        <message>
            <source>optimale Dynamik</source>
            <translation>Vividezza ottimale</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Optimal</source>
            <translation>Imposta l'intensità dei colori proposta.</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Slider</source>
            <translation>Colore minore o maggiore di quello proposto.</translation>
        </message>
        <message>
            <source>optimale Schärfe</source>
            <translation>Nitidezza ottimale</translation>
        </message>
        <message>
            <source>tooltip Schärfen Optimal</source>
            <translation>Aumenta la nitidezza della quantità proposta.</translation>
        </message>
        <message>
            <source>tooltip Schärfen Slider</source>
            <translation>Nitidezza minore o maggiore di quella proposta.</translation>
        </message>
        <message>
            <source>Alle Trends löschen?</source>
            <translation>Eliminare tutte le tendenze?</translation>
        </message>
        <message>
            <source>Sollen alle Trends gelöscht werden?</source>
            <translation>Eliminare davvero tutte le tendenze?</translation>
        </message>
        <message>
            <source>Optimierungen einschalten?</source>
            <translation>Attivare le ottimizzazioni?</translation>
        </message>
        <message>
            <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
            <translation>Per confrontare bene le impostazioni dell'assistente di ottimizzazione, le ottimizzazioni di tono e chiarezza devono essere attive. Vuoi attivarle?</translation>
        </message>
        <message>
            <source>Lichtwirkung</source>
            <translation>Effetto luce</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung im Tonemapping</source>
            <translation>Quanto agisce il tone mapping sull'immagine.</translation>
        </message>
        <message>
            <source>Tageslicht</source>
            <translation>Luce diurna</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Tageslicht</source>
            <translation>Aspetto naturale di luce diurna: il tone mapping agisce una volta.</translation>
        </message>
        <message>
            <source>Dämmerung</source>
            <translation>Crepuscolo</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Dämmerung</source>
            <translation>Aspetto crepuscolare: il tone mapping agisce due volte.</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Notte</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Nacht</source>
            <translation>Aspetto notturno: il tone mapping agisce tre volte.</translation>
        </message>
        <message>
            <source>Detailschutz</source>
            <translation>Protezione dettagli</translation>
        </message>
        <message>
            <source>tooltip TM Detailschutz Slider</source>
            <translation>Protegge i dettagli fini sui contorni dal tone mapping.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ keiner</source>
            <translation>Nessun tipo di struttura.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Landschaft</source>
            <translation>Paesaggio: prati, cielo e nuvole.</translation>
        </message>
        <message>
            <source>organisch</source>
            <translation>organico</translation>
        </message>
        <message>
            <source>blauer Himmel</source>
            <translation>cielo blu</translation>
        </message>
        <message>
            <source>Wolken/Nebel</source>
            <translation>nuvole/nebbia</translation>
        </message>
        <message>
            <source>andere</source>
            <translation>altro</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Altstadt</source>
            <translation>Centro storico: cielo, legno e pietra.</translation>
        </message>
        <message>
            <source>Himmel</source>
            <translation>cielo</translation>
        </message>
        <message>
            <source>Holz/Steine</source>
            <translation>legno/pietra</translation>
        </message>
        <message>
            <source>Beton/Wolken</source>
            <translation>cemento/nuvole</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Strand</source>
            <translation>Spiaggia: sabbia, acqua e spruzzi.</translation>
        </message>
        <message>
            <source>Sand</source>
            <translation>sabbia</translation>
        </message>
        <message>
            <source>Wasser/Himmel</source>
            <translation>acqua/cielo</translation>
        </message>
        <message>
            <source>Wolken/Gischt</source>
            <translation>nuvole/spruzzi</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Blumen</source>
            <translation>Fiori: fiori e foglie.</translation>
        </message>
        <message>
            <source>Blüten</source>
            <translation>fiori</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wald</source>
            <translation>Bosco: fogliame verde e autunnale.</translation>
        </message>
        <message>
            <source>grünes Laub</source>
            <translation>fogliame verde</translation>
        </message>
        <message>
            <source>Herbstlaub</source>
            <translation>fogliame autunnale</translation>
        </message>
        <message>
            <source>Himmel/Wolken</source>
            <translation>cielo/nuvole</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wüste</source>
            <translation>Deserto: sabbia e pietra.</translation>
        </message>
        <message>
            <source>Sand/Steine</source>
            <translation>sabbia/pietra</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schneeberge</source>
            <translation>Montagne innevate: neve, cielo e vegetazione.</translation>
        </message>
        <message>
            <source>Schnee/Wolken</source>
            <translation>neve/nuvole</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schärfe</source>
            <translation>Classi per nitidezza.</translation>
        </message>
        <message>
            <source>hohe Schärfe</source>
            <translation>nitidezza alta</translation>
        </message>
        <message>
            <source>mittlere Schärfe</source>
            <translation>nitidezza media</translation>
        </message>
        <message>
            <source>geringe Schärfe</source>
            <translation>nitidezza bassa</translation>
        </message>
        <message>
            <source>leer</source>
            <translation>vuoto</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Helligkeit</source>
            <translation>Classi per luminosità.</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>luci</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>mezzitoni</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>ombre</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Farbe</source>
            <translation>Classi per intensità del colore.</translation>
        </message>
        <message>
            <source>kräftige Farbe</source>
            <translation>colore intenso</translation>
        </message>
        <message>
            <source>normale Farbe</source>
            <translation>colore normale</translation>
        </message>
        <message>
            <source>gringe Farbe</source>
            <translation>colore debole</translation>
        </message>
        <message>
            <source>Struktur-Assistent</source>
            <translation>Assistente struttura</translation>
        </message>
        <message>
            <source>tooltip Struktur-Assistent</source>
            <translation>Pesa i tipi di contenuto della scena scelta.</translation>
        </message>
        <message>
            <source>tooltip Struktur anzeigen</source>
            <translation>Mostra la struttura rilevata.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Zero</source>
            <translation>Imposta ogni classe a 0 %.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Full</source>
            <translation>Imposta ogni classe a 100 %.</translation>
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
            <translation>Il peso di questo tipo di contenuto.</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smussatura</translation>
        </message>
        <message>
            <source>tooltip Struktur Glättung Slider</source>
            <translation>Quanto dolcemente le classi si fondono tra loro.</translation>
        </message>
        <message>
            <source>Geometrien einfügen</source>
            <translation>Incolla geometrie</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
            <translation>Incollare tutte le geometrie dagli appunti?</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Elimina tutte le geometrie</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
            <translation>Rimuovere tutte le geometrie di questo effetto?</translation>
        </message>
        <message>
            <source>Titel Echtzeit-Wiedergabe</source>
            <translation>Riproduzione in tempo reale</translation>
        </message>
        <message>
            <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
            <translation>La riproduzione in tempo reale funziona solo in modalità anteprima. Attivare la modalità anteprima?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetCombineWindow</name>
        <message>
            <source>Voreinstellungen kombinieren</source>
            <translation>Combina preset</translation>
        </message>
        <message>
            <source>PostProcessing Preset A</source>
            <translation>Primo preset: i suoi operatori vengono prima.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox A</source>
            <translation>Anteprima del primo preset.</translation>
        </message>
        <message>
            <source>PostProcessing Preset B</source>
            <translation>Secondo preset: i suoi operatori si aggiungono dopo quelli del primo.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox B</source>
            <translation>Anteprima del secondo preset.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox Result</source>
            <translation>Anteprima del preset combinato.</translation>
        </message>
        <message>
            <source>Addieren</source>
            <translation>Aggiungi</translation>
        </message>
        <message>
            <source>Kombinieren</source>
            <translation>Combina</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Kombinieren ausführen</source>
            <translation>Salva il preset combinato come nuovo preset utente</translation>
        </message>
        <message>
            <source>Kombinieren abbrechen</source>
            <translation>Chiudi senza combinare</translation>
        </message>
        <message>
            <source>HDRPresetCombineWindow Addition</source>
            <translation>&lt;h3&gt;Combina preset&lt;/h3&gt;&lt;p&gt;Scegli due preset. Il preset combinato esegue gli operatori del primo preset e poi quelli del secondo. &lt;b&gt;Combina&lt;/b&gt; chiede un nome e aggiunge il risultato ai tuoi preset utente.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Inserisci un nome:</translation>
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
            <translation>Duplica</translation>
        </message>
        <message>
            <source>Zurücksetzen</source>
            <translation>Ripristina</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Salva impostazioni</translation>
        </message>
        <message>
            <source>Umbenennen</source>
            <translation>Rinomina</translation>
        </message>
        <message>
            <source>Löschen</source>
            <translation>Elimina</translation>
        </message>
        <message>
            <source>Nach oben</source>
            <translation>Sposta su</translation>
        </message>
        <message>
            <source>Nach unten</source>
            <translation>Sposta giù</translation>
        </message>
        <message>
            <source>Voreinstellung kopieren</source>
            <translation>Copia preset</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Inserisci un nome:</translation>
        </message>
        <message>
            <source>Kopie</source>
            <translation>copia</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Voreinstellung umbenennen</source>
            <translation>Rinomina preset</translation>
        </message>
        <message>
            <source>Vergeben sie einen neuen Namen:</source>
            <translation>Inserisci un nuovo nome:</translation>
        </message>
        <message>
            <source>Voreinstellung zurücksetzen</source>
            <translation>Ripristina preset</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</source>
            <translation>Vuoi davvero ripristinare il preset "%1"?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Voreinstellung löschen</source>
            <translation>Elimina preset</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich gelöscht werden?</source>
            <translation>Vuoi davvero eliminare il preset "%1"?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetsDockWidget</name>
        <message>
            <source>Alle</source>
            <translation>Tutti</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Utente</translation>
        </message>
        <message>
            <source>Natürlich</source>
            <translation>Naturale</translation>
        </message>
        <message>
            <source>Surreal</source>
            <translation>Surreale</translation>
        </message>
        <message>
            <source>Landschaft</source>
            <translation>Paesaggio</translation>
        </message>
        <message>
            <source>Architektur</source>
            <translation>Architettura</translation>
        </message>
        <message>
            <source>Portrait</source>
            <translation>Ritratto</translation>
        </message>
        <message>
            <source>Künstlerisch</source>
            <translation>Artistico</translation>
        </message>
        <message>
            <source>Critical error</source>
            <translation>Errore critico</translation>
        </message>
        <message>
            <source>No post-processing presets found! Please reinstall...</source>
            <translation>Nessun preset di post-elaborazione trovato! Reinstalla il programma.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox</source>
            <translation>Fai clic per applicare questo preset all'immagine.</translation>
        </message>
        <message>
            <source>HDRPresetsDockWidget keenframe</source>
            <translation>&lt;h3&gt;Preset&lt;/h3&gt;&lt;p&gt;Ogni riquadro mostra un preset applicato alla tua immagine. Fai clic su un riquadro per applicarlo; i pulsanti in alto mostrano solo i preset di una categoria. Clic destro su un riquadro per duplicarlo, ripristinarlo o spostarlo, e sul pannello per combinare, importare, esportare, creare una galleria o sfogliare i preset.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Kombinieren…</source>
            <translation>Combina…</translation>
        </message>
        <message>
            <source>Importieren…</source>
            <translation>Importa…</translation>
        </message>
        <message>
            <source>Exportieren…</source>
            <translation>Esporta…</translation>
        </message>
        <message>
            <source>Galerie erzeugen…</source>
            <translation>Crea galleria…</translation>
        </message>
        <message>
            <source>Voreinstellungen durchsuchen…</source>
            <translation>Sfoglia preset…</translation>
        </message>
        <message>
            <source>Presets importieren</source>
            <translation>Importa preset</translation>
        </message>
        <message>
            <source>Importierte Presets:</source>
            <translation>Preset importati:</translation>
        </message>
        <message>
            <source>Bereits vorhandene Presets:</source>
            <translation>Preset già presenti:</translation>
        </message>
        <message>
            <source>Inkompatible Presets:</source>
            <translation>Preset incompatibili:</translation>
        </message>
        <message>
            <source>Fehlerhafte Presets:</source>
            <translation>Preset difettosi:</translation>
        </message>
        <message>
            <source>Zu Addons gehörende Presets:</source>
            <translation>Preset che appartengono a componenti aggiuntivi:</translation>
        </message>
        <message>
            <source>Preset Import Messagetitle</source>
            <translation>Importazione preset</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>MyPreset</source>
            <translation>Mio preset</translation>
        </message>
        <message>
            <source>Preset exportieren</source>
            <translation>Esporta preset</translation>
        </message>
        <message>
            <source>Vorschaumodus?</source>
            <translation>Modalità anteprima?</translation>
        </message>
        <message>
            <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
            <translation>Creare la galleria alla dimensione dell'anteprima?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Scegli una cartella</translation>
        </message>
        <message>
            <source>Originalbild</source>
            <translation>Immagine originale</translation>
        </message>
        <message>
            <source>Berechnung abbrechen?</source>
            <translation>Interrompere il calcolo?</translation>
        </message>
        <message>
            <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
            <translation>Vuoi davvero interrompere la creazione della galleria?</translation>
        </message>
        <message>
            <source>Gallery</source>
            <translation>Galleria</translation>
        </message>
        <message>
            <source>Kamera</source>
            <translation>Fotocamera</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>created with</source>
            <translation>creato con</translation>
        </message>
        <message>
            <source>Leere Auswahl</source>
            <translation>Selezione vuota</translation>
        </message>
        <message>
            <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
            <translation>Al momento non è mostrato alcun preset</translation>
        </message>
        <message>
            <source>Viele Bilder zur Berechnung</source>
            <translation>Molte immagini da calcolare</translation>
        </message>
        <message>
            <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
            <translation>Per il browser è mostrato un gran numero di preset. Vuoi davvero calcolarli tutti?</translation>
        </message>
        <message>
            <source>Stile</source>
            <translation>Stili</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressThread</name>
        <message>
            <source>Fortschritt</source>
            <translation>Avanzamento</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressWindow</name>
        <message>
            <source>Fortfahren</source>
            <translation>Continua</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annulla</translation>
        </message>
        <message>
            <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
            <translation>Si è verificato un errore: leggi il log, poi continua</translation>
        </message>
    </context>
    <context>
        <name>HDRRAWDevelopmentWindow</name>
        <message>
            <source>1st order BSpline</source>
            <translation>B-spline del primo ordine</translation>
        </message>
        <message>
            <source>bilinear</source>
            <translation>Bilineare</translation>
        </message>
        <message>
            <source>cubic bspline</source>
            <translation>B-spline cubica</translation>
        </message>
        <message>
            <source>cubic</source>
            <translation>Bicubica</translation>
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
            <translation>Nessuna interpolazione</translation>
        </message>
        <message>
            <source>Interpolation linear</source>
            <translation>Interpolazione lineare</translation>
        </message>
        <message>
            <source>Interpolation quadratisch</source>
            <translation>Interpolazione quadratica</translation>
        </message>
        <message>
            <source>Interpolation kubisch</source>
            <translation>Interpolazione cubica</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve</source>
            <translation>Interpolazione a S</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve quadratisch</source>
            <translation>Interpolazione a S quadratica</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve kubisch</source>
            <translation>Interpolazione a S cubica</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paesaggio/cielo</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Strade/edifici</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Persone/animali</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Auto veloci/fuoco</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe</source>
            <translation>Sviluppo RAW Keenframe</translation>
        </message>
        <message>
            <source>ImageType</source>
            <translation>Tipo di immagine</translation>
        </message>
        <message>
            <source>Tooltip Groupbox ImageType</source>
            <translation>Scegli il tipo di scena mostrato nell'immagine</translation>
        </message>
        <message>
            <source>Tooltip ImageType Landschaft</source>
            <translation>Paesaggio</translation>
        </message>
        <message>
            <source>Tooltip ImageType Architektur</source>
            <translation>Architettura</translation>
        </message>
        <message>
            <source>Tooltip ImageType Nachtaufnahme</source>
            <translation>Scatto notturno</translation>
        </message>
        <message>
            <source>Tooltip ImageType Portrait</source>
            <translation>Ritratto</translation>
        </message>
        <message>
            <source>Tooltip ImageType alteGewölbe</source>
            <translation>Volte e cantine antiche</translation>
        </message>
        <message>
            <source>Tooltip ImageType Innenaufnahmen</source>
            <translation>Interni</translation>
        </message>
        <message>
            <source>Tooltip ImageType Botanik</source>
            <translation>Piante e fiori</translation>
        </message>
        <message>
            <source>Tooltip ImageType Gewaesser</source>
            <translation>Acqua</translation>
        </message>
        <message>
            <source>Tooltip ImageType Makroaufnahme</source>
            <translation>Macrofotografia</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Ridimensionamento</translation>
        </message>
        <message>
            <source>RAW Skalierung Groupbox</source>
            <translation>Ridimensiona l'immagine durante il caricamento</translation>
        </message>
        <message>
            <source>RAW Skalierung Spinbox</source>
            <translation>Dimensione dell'immagine caricata in percentuale dell'originale</translation>
        </message>
        <message>
            <source>RAW Skalierung Methode</source>
            <translation>Filtro usato per il ridimensionamento</translation>
        </message>
        <message>
            <source>Farbraum</source>
            <translation>Spazio colore</translation>
        </message>
        <message>
            <source>RAW Farbraum Groupbox</source>
            <translation>Sviluppa i file RAW nello spazio colore scelto e vi converte le altre immagini durante il caricamento; le immagini salvate portano il suo profilo colore</translation>
        </message>
        <message>
            <source>RAW Farbraum</source>
            <translation>Spazio colore in cui l'immagine viene sviluppata o convertita</translation>
        </message>
        <message>
            <source>Weißabgleich</source>
            <translation>Bilanciamento del bianco</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Groupbox</source>
            <translation>Correggi il colore della luce durante il caricamento dell'immagine</translation>
        </message>
        <message>
            <source>RAW-Optionen</source>
            <translation>Opzioni RAW</translation>
        </message>
        <message>
            <source>RAW Optionen Groupbox</source>
            <translation>Opzioni per i file RAW della fotocamera</translation>
        </message>
        <message>
            <source>automatische Optimieren</source>
            <translation>Ottimizzazione automatica</translation>
        </message>
        <message>
            <source>tooltip RAW auto-Optimize </source>
            <translation>Ottimizza automaticamente i dati RAW</translation>
        </message>
        <message>
            <source>automatische Drehung</source>
            <translation>Rotazione automatica</translation>
        </message>
        <message>
            <source>RAW Exif Orientation Automatic Rotate</source>
            <translation>Ruota l'immagine secondo l'orientamento registrato dalla fotocamera</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Riduzione del rumore</translation>
        </message>
        <message>
            <source>RAW DeNoise Groupbox</source>
            <translation>Riduci il rumore durante il caricamento dell'immagine</translation>
        </message>
        <message>
            <source>Qualität normal</source>
            <translation>Qualità normale</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality normal</source>
            <translation>Riduzione del rumore normale: veloce</translation>
        </message>
        <message>
            <source>Qualität hoch</source>
            <translation>Qualità alta</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality hoch</source>
            <translation>Riduzione del rumore di luminanza: conserva più dettagli</translation>
        </message>
        <message>
            <source>Qualität ultra</source>
            <translation>Qualità ultra</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality ultra</source>
            <translation>Forte riduzione del rumore di luminanza</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>nitido</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>morbido</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeNoise Slider Schärfe</source>
            <translation>Da nitido (poca riduzione del rumore) a morbido (molta riduzione del rumore)</translation>
        </message>
        <message>
            <source>dunkle Bilder stärker entrauschen</source>
            <translation>Riduci di più il rumore nelle immagini scure</translation>
        </message>
        <message>
            <source>RAW DeNoise dunklere Bilder</source>
            <translation>I toni scuri ricevono più riduzione del rumore di quelli chiari</translation>
        </message>
        <message>
            <source>Hotpixel korrigieren</source>
            <translation>Correggi i pixel caldi</translation>
        </message>
        <message>
            <source>RAW DeNoise HotPixel</source>
            <translation>Rimuovi singoli pixel chiari del sensore</translation>
        </message>
        <message>
            <source>Optimierung der Belichtung</source>
            <translation>Ottimizzazione dell'esposizione</translation>
        </message>
        <message>
            <source>RAW Optimize Groupbox</source>
            <translation>Ottimizza l'esposizione durante il caricamento dell'immagine</translation>
        </message>
        <message>
            <source>Belichtung optimieren</source>
            <translation>Ottimizza l'esposizione</translation>
        </message>
        <message>
            <source>RAW Optimize Belichtung optimieren</source>
            <translation>Uniforma la luminosità delle esposizioni</translation>
        </message>
        <message>
            <source>dunkle Bereiche farblich optimieren</source>
            <translation>Ottimizza il colore delle aree scure</translation>
        </message>
        <message>
            <source>RAW Optimize Darkgrey</source>
            <translation>Solleva i toni scuri e fai emergere il loro colore</translation>
        </message>
        <message>
            <source>Details in Lichtern extrahieren</source>
            <translation>Estrai i dettagli nelle luci</translation>
        </message>
        <message>
            <source>RAW Optimize Lights</source>
            <translation>Recupera i dettagli nelle aree chiare</translation>
        </message>
        <message>
            <source>original Sensordaten verwenden (RAW)</source>
            <translation>Usa i dati originali del sensore (RAW)</translation>
        </message>
        <message>
            <source>RAW Optimize SensorData</source>
            <translation>Lavora sui dati non elaborati del sensore di un file RAW</translation>
        </message>
        <message>
            <source>Ausrichtung</source>
            <translation>Allineamento</translation>
        </message>
        <message>
            <source>RAW Alignment Groupbox</source>
            <translation>Allinea le esposizioni durante il caricamento</translation>
        </message>
        <message>
            <source>Qualität schnell</source>
            <translation>Veloce</translation>
        </message>
        <message>
            <source>Tooltip Align Quality low</source>
            <translation>Allineamento veloce</translation>
        </message>
        <message>
            <source>Tooltip Align Quality normal</source>
            <translation>Allineamento normale</translation>
        </message>
        <message>
            <source>Tooltip Align Quality high</source>
            <translation>Allineamento preciso</translation>
        </message>
        <message>
            <source>Tooltip Align Quality Ultra</source>
            <translation>Allineamento più preciso; il più lento</translation>
        </message>
        <message>
            <source>automatischer Beschnitt ausgerichteter Bilder</source>
            <translation>Ritaglia automaticamente le immagini allineate</translation>
        </message>
        <message>
            <source>RAW automatischer Beschnitt</source>
            <translation>Taglia i bordi lasciati vuoti dall'allineamento</translation>
        </message>
        <message>
            <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
            <translation>Interpolazione che riduce gli artefatti di allineamento</translation>
        </message>
        <message>
            <source>Verschiebung korrigieren</source>
            <translation>Correggi lo spostamento</translation>
        </message>
        <message>
            <source>RAW Align Verschiebung</source>
            <translation>Correggi uno spostamento tra le esposizioni</translation>
        </message>
        <message>
            <source>Kamerarotation korrigieren</source>
            <translation>Correggi la rotazione della fotocamera</translation>
        </message>
        <message>
            <source>RAW Align Rotate</source>
            <translation>Correggi una rotazione o uno zoom della fotocamera tra le esposizioni</translation>
        </message>
        <message>
            <source>Kamerazoom korrigieren</source>
            <translation>Correggi lo zoom della fotocamera</translation>
        </message>
        <message>
            <source>Bewegung/ Scherung/ Drehung korrigieren</source>
            <translation>Correggi movimento/ taglio/ rotazione</translation>
        </message>
        <message>
            <source>RAW Align Ghosting/Details</source>
            <translation>Correggi movimento locale, deformazione e rotazione</translation>
        </message>
        <message>
            <source>Mikrodetails korrigieren</source>
            <translation>Correggi i microdettagli</translation>
        </message>
        <message>
            <source>RAW Align Mikrodetails</source>
            <translation>Allinea i dettagli più fini</translation>
        </message>
        <message>
            <source>Genauigkeit</source>
            <translation>Precisione</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>RAW Align Genauigkeit Slider</source>
            <translation>Precisione dell'allineamento</translation>
        </message>
        <message>
            <source>Suchradius</source>
            <translation>Raggio di ricerca</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>RAW Align Suchradius Slider</source>
            <translation>Quanto lontano cerca l'allineamento</translation>
        </message>
        <message>
            <source>genetischen Algorithmus verwenden</source>
            <translation>Usa l'algoritmo genetico</translation>
        </message>
        <message>
            <source>RAW genetischer Algorithmus</source>
            <translation>Cerca l'allineamento con un algoritmo genetico</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Rimozione fantasmi</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Rimuovi i fantasmi degli oggetti in movimento durante il caricamento</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Usa il metodo locale</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Valuta il movimento area per area</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Tipo di scena per il metodo locale</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Intensità della rimozione fantasmi</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Nitidezza delle maschere di rimozione fantasmi</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>Panorama 360°</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>L'immagine è un panorama a 360° i cui bordi sinistro e destro si uniscono</translation>
        </message>
        <message>
            <source>RAW auf Standardwerte zurücksetzen</source>
            <translation>Riporta tutte le opzioni ai valori predefiniti</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Mostra sempre questa finestra</translation>
        </message>
        <message>
            <source>Tooltip Fenster immer anzeigen</source>
            <translation>Mostra questa finestra prima di caricare ogni immagine</translation>
        </message>
        <message>
            <source>RAW Bestätigen</source>
            <translation>Conferma e continua</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe Topic</source>
            <translation>&lt;b&gt;Sviluppo RAW&lt;/b&gt;&lt;br/&gt;</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe VERSION_NORMAL</source>
            <translation>Scegli come preparare le immagini durante il caricamento: lo spazio colore in cui sono state registrate e il bilanciamento del bianco della luce. Le opzioni valgono per ogni immagine caricata d'ora in poi.</translation>
        </message>
        <message>
            <source>automatisch</source>
            <translation>automatico</translation>
        </message>
        <message>
            <source>Kerzenschein</source>
            <translation>Luce di candela</translation>
        </message>
        <message>
            <source>Glühbirne 60 Watt</source>
            <translation>Lampadina da 60 watt</translation>
        </message>
        <message>
            <source>Glühbirne 100 Watt</source>
            <translation>Lampadina da 100 watt</translation>
        </message>
        <message>
            <source>Glühbirne 200 Watt</source>
            <translation>Lampadina da 200 watt</translation>
        </message>
        <message>
            <source>Halogenlampe</source>
            <translation>Lampada alogena</translation>
        </message>
        <message>
            <source>Leuchtstofflampe</source>
            <translation>Lampada fluorescente</translation>
        </message>
        <message>
            <source>Morgen-/Abendsonne</source>
            <translation>Sole del mattino/della sera</translation>
        </message>
        <message>
            <source>Vor-/Nachmittagssonne</source>
            <translation>Sole di metà mattina/pomeriggio</translation>
        </message>
        <message>
            <source>Mittagssonne</source>
            <translation>Sole di mezzogiorno</translation>
        </message>
        <message>
            <source>bedeckter Himmel</source>
            <translation>Cielo coperto</translation>
        </message>
        <message>
            <source>Nebel</source>
            <translation>Nebbia</translation>
        </message>
        <message>
            <source>Blauer Himmel (Schatten)</source>
            <translation>Cielo blu (ombra)</translation>
        </message>
        <message>
            <source>nördliches Himmelslicht</source>
            <translation>Luce del cielo a nord</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Listbox</source>
            <translation>Scegli la luce in cui è stata scattata l'immagine</translation>
        </message>
        <message>
            <source>Farbtemperatur</source>
            <translation>Temperatura colore</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Temperatur Slider</source>
            <translation>Temperatura colore della luce in kelvin; fai clic o trascina sulla striscia sotto per sceglierla</translation>
        </message>
    </context>
    <context>
        <name>HDRRawformatWindow</name>
        <message>
            <source>Rawformat Window Title</source>
            <translation>Fotocamere supportate</translation>
        </message>
        <message>
            <source>Hersteller:</source>
            <translation>Produttore:</translation>
        </message>
        <message>
            <source>Tooltip Hersteller wählen</source>
            <translation>Mostra solo le fotocamere di un produttore</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Apri nel browser</translation>
        </message>
        <message>
            <source>Tooltip Rawformat im Browser öffnen</source>
            <translation>Apri questo elenco nel browser web, ad esempio per stamparlo</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Rawformat Window verlassen</source>
            <translation>Chiudi l'elenco delle fotocamere</translation>
        </message>
        <message>
            <source>alle Hersteller</source>
            <translation>tutti i produttori</translation>
        </message>
        <message>
            <source>Rawformat Title</source>
            <translation>Fotocamere di cui Keenframe sviluppa i file RAW</translation>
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
            <translation>Scorciatoie da tastiera</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Apri nel browser</translation>
        </message>
        <message>
            <source>Tooltip im Browser öffnen</source>
            <translation>Apre questo elenco nel browser web per stamparlo</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Shortcut Window verlassen</source>
            <translation>Chiudi l'elenco delle scorciatoie</translation>
        </message>
        <message>
            <source>KEY_Shift</source>
            <translation>Maiusc</translation>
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
            <translation>Canc</translation>
        </message>
        <message>
            <source>KEY_Space</source>
            <translation>Spazio</translation>
        </message>
        <message>
            <source>KEY_Enter</source>
            <translation>Invio</translation>
        </message>
        <message>
            <source>KEY_Home</source>
            <translation>Inizio</translation>
        </message>
        <message>
            <source>KEY_End</source>
            <translation>Fine</translation>
        </message>
        <message>
            <source>Shortcut Title</source>
            <translation>Scorciatoie da tastiera di Keenframe</translation>
        </message>
        <message>
            <source>Category [Menu]</source>
            <translation>Comandi di menu</translation>
        </message>
        <message>
            <source>Category [Other]</source>
            <translation>Visualizza</translation>
        </message>
        <message>
            <source>Category [HistoryViewer]</source>
            <translation>Browser della cronologia</translation>
        </message>
        <message>
            <source>Category [StencilPainter]</source>
            <translation>Finestra di ritocco</translation>
        </message>
        <message>
            <source>Category [CropWindow]</source>
            <translation>Finestra di ritaglio</translation>
        </message>
        <message>
            <source>[Menu]newprojectact</source>
            <translation>Pagina iniziale</translation>
        </message>
        <message>
            <source>[Menu]openProjectAct</source>
            <translation>Apri progetto</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAct</source>
            <translation>Salva progetto</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAsAct</source>
            <translation>Salva progetto con nome</translation>
        </message>
        <message>
            <source>[Menu]loadImageAct</source>
            <translation>Carica immagine singola</translation>
        </message>
        <message>
            <source>[Menu]saveResultImageAct</source>
            <translation>Salva l'immagine finale</translation>
        </message>
        <message>
            <source>[Menu]sendResultImageToAct</source>
            <translation>Apri l'immagine finale esternamente</translation>
        </message>
        <message>
            <source>[Menu]setUndoAct</source>
            <translation>Imposta punto di annullamento</translation>
        </message>
        <message>
            <source>[Menu]timelineWindowAct</source>
            <translation>Cronologia</translation>
        </message>
        <message>
            <source>[Menu]exitAct</source>
            <translation>Esci</translation>
        </message>
        <message>
            <source>[Menu]postProcessingAct</source>
            <translation>Tone mapping/post-elaborazione</translation>
        </message>
        <message>
            <source>[Menu]rawDevelopmentAct</source>
            <translation>Sviluppo RAW</translation>
        </message>
        <message>
            <source>[Menu]restoreDefaultWindowStateAct</source>
            <translation>Ripristina finestre</translation>
        </message>
        <message>
            <source>[Menu]propertiesAct</source>
            <translation>Impostazioni</translation>
        </message>
        <message>
            <source>[Menu]homepageAct</source>
            <translation>Sito web</translation>
        </message>
        <message>
            <source>[Menu]aboutAct</source>
            <translation>Informazioni su Keenframe</translation>
        </message>
        <message>
            <source>[Menu]showExifAct</source>
            <translation>Mostra EXIF</translation>
        </message>
        <message>
            <source>[Menu]showHistogramMenuAct</source>
            <translation>Mostra istogramma</translation>
        </message>
        <message>
            <source>[Menu]showFullscreenAct</source>
            <translation>Mostra/nascondi interfaccia</translation>
        </message>
        <message>
            <source>[Menu]frameColorAct</source>
            <translation>Colore cornice</translation>
        </message>
        <message>
            <source>[Other]zoomIn</source>
            <translation>Aumenta zoom</translation>
        </message>
        <message>
            <source>[Other]zoomOut</source>
            <translation>Riduci zoom</translation>
        </message>
        <message>
            <source>[Other]zoomActualSize</source>
            <translation>Dimensioni reali (1:1)</translation>
        </message>
        <message>
            <source>[Other]magnifierLock</source>
            <translation>Blocca la lente</translation>
        </message>
        <message>
            <source>[Menu]createExposureSeriesAct</source>
            <translation>Crea serie di esposizioni</translation>
        </message>
        <message>
            <source>[Menu]exportExposureSeriesAct</source>
            <translation>Esporta serie di esposizioni</translation>
        </message>
        <message>
            <source>KEY_PgU</source>
            <translation>Pag su</translation>
        </message>
        <message>
            <source>KEY_PgD</source>
            <translation>Pag giù</translation>
        </message>
        <message>
            <source>KEY_Up</source>
            <translation>Freccia su</translation>
        </message>
        <message>
            <source>KEY_Down</source>
            <translation>Freccia giù</translation>
        </message>
        <message>
            <source>KEY_Left</source>
            <translation>Freccia sinistra</translation>
        </message>
        <message>
            <source>KEY_Right</source>
            <translation>Freccia destra</translation>
        </message>
        <message>
            <source>[HistoryViewer]previousPage</source>
            <translation>Pagina precedente</translation>
        </message>
        <message>
            <source>[HistoryViewer]nextPage</source>
            <translation>Pagina successiva</translation>
        </message>
        <message>
            <source>[HistoryViewer]toStart</source>
            <translation>Vai alla prima voce</translation>
        </message>
        <message>
            <source>[HistoryViewer]toEnd</source>
            <translation>Vai all'ultima voce</translation>
        </message>
        <message>
            <source>[HistoryViewer]toPrev</source>
            <translation>Voce precedente</translation>
        </message>
        <message>
            <source>[HistoryViewer]toNext</source>
            <translation>Voce successiva</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomIn</source>
            <translation>Aumenta zoom</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomOut</source>
            <translation>Riduci zoom</translation>
        </message>
        <message>
            <source>[StencilPainter]moveLeft</source>
            <translation>Sposta la correzione a sinistra</translation>
        </message>
        <message>
            <source>[StencilPainter]moveRight</source>
            <translation>Sposta la correzione a destra</translation>
        </message>
        <message>
            <source>[StencilPainter]moveUp</source>
            <translation>Sposta la correzione in alto</translation>
        </message>
        <message>
            <source>[StencilPainter]moveDown</source>
            <translation>Sposta la correzione in basso</translation>
        </message>
        <message>
            <source>[StencilPainter]selectPrevious</source>
            <translation>Seleziona la correzione precedente</translation>
        </message>
        <message>
            <source>[StencilPainter]selectNext</source>
            <translation>Seleziona la correzione successiva</translation>
        </message>
        <message>
            <source>[StencilPainter]enableStencils</source>
            <translation>Attiva/disattiva le correzioni</translation>
        </message>
        <message>
            <source>[StencilPainter]newStencil</source>
            <translation>Nuova correzione</translation>
        </message>
        <message>
            <source>[StencilPainter]deleteSelected</source>
            <translation>Elimina la correzione selezionata</translation>
        </message>
        <message>
            <source>[StencilPainter]sizePlus</source>
            <translation>Correzione più grande</translation>
        </message>
        <message>
            <source>[StencilPainter]sizeMinus</source>
            <translation>Correzione più piccola</translation>
        </message>
        <message>
            <source>[CropWindow]moveLeft</source>
            <translation>Sposta il ritaglio a sinistra</translation>
        </message>
        <message>
            <source>[CropWindow]moveRight</source>
            <translation>Sposta il ritaglio a destra</translation>
        </message>
        <message>
            <source>[CropWindow]moveUp</source>
            <translation>Sposta il ritaglio in alto</translation>
        </message>
        <message>
            <source>[CropWindow]moveDown</source>
            <translation>Sposta il ritaglio in basso</translation>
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
            <translation>Statistiche</translation>
        </message>
        <message>
            <source>Statistic Exit</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>tooltip StatistikWindow verlassen</source>
            <translation>Chiude le statistiche.</translation>
        </message>
    </context>
    <context>
        <name>HDRStyleSelectWindow</name>
        <message>
            <source>Interface Stil anpassen</source>
            <translation>Personalizza lo stile dell'interfaccia</translation>
        </message>
        <message>
            <source>Stil anpassen</source>
            <translation>Personalizza stile</translation>
        </message>
        <message>
            <source>Tooltip ColorSelectLabel</source>
            <translation>Fai clic su un colore per renderlo il colore principale dell'interfaccia.</translation>
        </message>
        <message>
            <source>Tooltip ColorLabel</source>
            <translation>Il colore principale scelto.</translation>
        </message>
        <message>
            <source>helles Design</source>
            <translation>tema chiaro</translation>
        </message>
        <message>
            <source>Tooltip helles Design</source>
            <translation>Usa uno sfondo chiaro invece di uno scuro.</translation>
        </message>
        <message>
            <source>rundes Design</source>
            <translation>tema arrotondato</translation>
        </message>
        <message>
            <source>Tooltip rundes Design</source>
            <translation>Disegna i controlli con angoli arrotondati.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Applica</translation>
        </message>
        <message>
            <source>tooltip Übernehmen</source>
            <translation>Usa lo stile scelto.</translation>
        </message>
        <message>
            <source>Verwerfen</source>
            <translation>Scarta</translation>
        </message>
        <message>
            <source>tooltip Verwerfen</source>
            <translation>Mantiene lo stile precedente.</translation>
        </message>
    </context>
    <context>
        <name>HDRTimelineDockWidget</name>
        <message>
            <source>tooltip Timeline-Punkt einladen</source>
            <translation>Carica questo punto della cronologia</translation>
        </message>
        <message>
            <source>tooltip Timeline-Punkt löschen</source>
            <translation>Elimina questo punto della cronologia</translation>
        </message>
        <message>
            <source>Undo-Punkt konnte nicht gelöscht werden: %1</source>
            <translation>Impossibile eliminare il punto di annullamento: %1</translation>
        </message>
        <message>
            <source>Undo-Eintrag</source>
            <translation>voce di annullamento</translation>
        </message>
        <message>
            <source>Undo-Einträge</source>
            <translation>voci di annullamento</translation>
        </message>
        <message>
            <source>verfügbar</source>
            <translation>disponibile</translation>
        </message>
        <message>
            <source>Löschen eines Undo-Punktes</source>
            <translation>Elimina un punto di annullamento</translation>
        </message>
        <message>
            <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
            <translation>Vuoi davvero eliminare questo punto di annullamento?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Sì</translation>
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
            <translation>aggiungi</translation>
        </message>
    </context>
    <context>
        <name>HDRWelcomeWindow</name>
        <message>
            <source>Willkommen</source>
            <translation>Benvenuto</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Mostra sempre questa finestra</translation>
        </message>
        <message>
            <source>tooltip Checkbox immer anzeigen</source>
            <translation>Mostra questa finestra a ogni avvio</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Chiudi</translation>
        </message>
        <message>
            <source>Welcome verlassen</source>
            <translation>Chiudi la finestra di benvenuto</translation>
        </message>
    </context>
    <context>
        <name>IExposure</name>
        <message>
            <source>Kritischer Fehler</source>
            <translation>Errore critico</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>Memoria disponibile insufficiente.</translation>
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
            <translation>Nessun nome di file indicato</translation>
        </message>
        <message>
            <source>Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel).</source>
            <translation>L'immagine è troppo grande (%1 × %2 pixel, al massimo %3 megapixel).</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar).</source>
            <translation>Memoria insufficiente per %1 × %2 pixel (%3 GB necessari, %4 GB disponibili).</translation>
        </message>
        <message>
            <source>Datei nicht gefunden</source>
            <translation>File non trovato</translation>
        </message>
        <message>
            <source>Ist ein Ordner, keine Datei</source>
            <translation>È una cartella, non un file</translation>
        </message>
        <message>
            <source>Datei kann nicht gelesen werden</source>
            <translation>Impossibile leggere il file</translation>
        </message>
        <message>
            <source>Datei ist kein Bild</source>
            <translation>Il file non è un'immagine</translation>
        </message>
        <message>
            <source>ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten.</source>
            <translation>i suoi %1 byte non possono contenere un’immagine di %2 × %3 pixel.</translation>
        </message>
        <message>
            <source>ihr Bild lässt sich nicht lesen.</source>
            <translation>la sua immagine non è leggibile.</translation>
        </message>
        <message>
            <source>sie endet vor dem Ende des Bildes.</source>
            <translation>termina prima della fine dell’immagine.</translation>
        </message>
        <message>
            <source>Datei ist beschädigt oder abgeschnitten:</source>
            <translation>Il file è danneggiato o troncato:</translation>
        </message>
        <message>
            <source>Datei wurde verändert, während sie gelesen wurde.</source>
            <translation>Il file è stato modificato durante la lettura.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu.</source>
            <translation>Il decodificatore del programma (kf_decode) manca o non si avvia; reinstallare Keenframe.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht.</source>
            <translation>Il decodificatore del programma (kf_decode) manca o non si avvia.</translation>
        </message>
    </context>
    <context>
        <name>PPOperators.xml</name>
        <message>
            <source>Tonemapping Fattal</source>
            <translation>Tone mapping (dominio del gradiente)</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelTMfattal</source>
            <translation>Comprime la gamma dinamica attenuando i gradienti forti e conservando i dettagli fini.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Raggio</translation>
        </message>
        <message>
            <source>tooltip TM Radius</source>
            <translation>Dimensione dell'intorno considerato dalla compressione.</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>piccolo</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grande</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>tooltip TM Intensität</source>
            <translation>Intensità complessiva del tone mapping.</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>alto</translation>
        </message>
        <message>
            <source>Lichtkompression</source>
            <translation>Compressione delle luci</translation>
        </message>
        <message>
            <source>tooltip TM Lichtkompression</source>
            <translation>Quanto vengono compresse le aree chiare.</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>basso</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>forte</translation>
        </message>
        <message>
            <source>Makrodetail</source>
            <translation>Macrodettaglio</translation>
        </message>
        <message>
            <source>tooltip TM Makrodetail</source>
            <translation>Contrasto delle strutture grandi.</translation>
        </message>
        <message>
            <source>Mikrodetail</source>
            <translation>Microdettaglio</translation>
        </message>
        <message>
            <source>tooltip TM Mikrodetail</source>
            <translation>Contrasto delle strutture fini.</translation>
        </message>
        <message>
            <source>Maskierung</source>
            <translation>Mascheratura</translation>
        </message>
        <message>
            <source>tooltip TM Maskierung</source>
            <translation>Intensità dell'effetto per luminosità, dalle ombre a sinistra alle luci a destra.</translation>
        </message>
        <message>
            <source>tooltip LayerEffekt Combo</source>
            <translation>Come il risultato dell'operatore si sovrappone all'immagine sottostante.</translation>
        </message>
        <message>
            <source>Geometrie</source>
            <translation>Aree</translation>
        </message>
        <message>
            <source>tooltip Geometry</source>
            <translation>Aree dell'immagine su cui lavora l'operatore.</translation>
        </message>
        <message>
            <source>adaptive Bildschärfe</source>
            <translation>Nitidezza adattiva</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelGradientSharpen</source>
            <translation>Aumenta la nitidezza lungo i contorni secondo il gradiente e lascia intatte le aree piatte.</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Radius</source>
            <translation>Larghezza dei contorni resi nitidi.</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Intensità</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Stärke</source>
            <translation>Quanto vengono resi nitidi i contorni.</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>debole</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Smussatura</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Glättung</source>
            <translation>Leviga le aree tra i contorni.</translation>
        </message>
        <message>
            <source>Artefakte</source>
            <translation>Artefatti</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Artefakt</source>
            <translation>Sopprime aloni e sovraelongazioni sui contorni forti.</translation>
        </message>
        <message>
            <source>Rauschreduktion</source>
            <translation>Riduzione del rumore</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Rauschen</source>
            <translation>Evita di rendere nitido il rumore.</translation>
        </message>
        <message>
            <source>Farbkorrektur</source>
            <translation>Correzione colore</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Farbkorrektur</source>
            <translation>Mantiene fedeli i colori dei contorni resi nitidi.</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelSharpen</source>
            <translation>Nitidezza classica dell'intera immagine.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Stärke</source>
            <translation>Quanto viene resa nitida l'immagine.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Maskierung</source>
            <translation>Intensità della nitidezza per luminosità, dalle ombre a sinistra alle luci a destra.</translation>
        </message>
        <message>
            <source>lokaler Kontrast</source>
            <translation>Contrasto locale</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelLocalContrast</source>
            <translation>Aumenta il contrasto delle strutture della dimensione scelta.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Radius</source>
            <translation>Dimensione delle strutture il cui contrasto aumenta.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Stärke</source>
            <translation>Quanto aumenta il contrasto locale.</translation>
        </message>
        <message>
            <source>HD-Schärfe</source>
            <translation>Nitidezza HD</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDSharpen</source>
            <translation>Nitidezza che preserva i dettagli e recupera le texture fini.</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Stärke</source>
            <translation>Quanto dettaglio viene aggiunto.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualità</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Qualität</source>
            <translation>Una qualità alta considera più pixel vicini e richiede più tempo.</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>veloce</translation>
        </message>
        <message>
            <source>HD-Luminanzschärfe</source>
            <translation>Nitidezza HD di luminanza</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDLumSharpen</source>
            <translation>Nitidezza che preserva i dettagli, solo della luminosità, senza frange colorate.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Stärke</source>
            <translation>Quanto dettaglio viene aggiunto.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Qualität</source>
            <translation>Una qualità alta considera più pixel vicini e richiede più tempo.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Riduci il mosso</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelKernelSharpen</source>
            <translation>Corregge una leggera sfocatura dell'intera immagine, dovuta al mosso o a un obiettivo morbido.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Radius</source>
            <translation>Dimensione della sfocatura corretta.</translation>
        </message>
        <message>
            <source>Reserve</source>
            <translation>Riservato</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Reserve</source>
            <translation>Non usato.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Stärke</source>
            <translation>Quanta parte della correzione viene applicata.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finezza</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Feinheit</source>
            <translation>Restringe la sfocatura corretta, per dettagli più fini.</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grossolano</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fine</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Qualität</source>
            <translation>Più iterazioni danno una correzione più esatta e richiedono più tempo.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Artefakte</source>
            <translation>Limita la sovraelongazione oltre la gamma di luminosità locale.</translation>
        </message>
        <message>
            <source>Rauschen</source>
            <translation>Rumore</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Rauschen</source>
            <translation>Quanto rumore la correzione lascia intatto.</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>poco</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>molto</translation>
        </message>
        <message>
            <source>Farbkontrast</source>
            <translation>Contrasto cromatico</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelColorContrast</source>
            <translation>Aumenta il contrasto tra colori vicini.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Radius</source>
            <translation>Dimensione delle strutture il cui contrasto cromatico aumenta.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Stärke</source>
            <translation>Quanto aumenta il contrasto cromatico.</translation>
        </message>
        <message>
            <source>HD-Rauschreduktion Luminanz</source>
            <translation>Riduzione HD del rumore di luminanza</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelDeNoiseLumHD</source>
            <translation>Rimuove il rumore di luminosità conservando contorni e texture fini.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Stärke</source>
            <translation>Quanto rumore viene rimosso.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Qualität</source>
            <translation>Una qualità alta considera più pixel vicini e richiede più tempo.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Maskierung</source>
            <translation>Intensità della nitidezza per luminosità, dalle ombre a sinistra alle luci a destra.</translation>
        </message>
    </context>
    <context>
        <name>PPPreset</name>
        <message>
            <source>Natürlich klar</source>
            <translation>Naturale nitido</translation>
        </message>
        <message>
            <source>Natürlich sanft</source>
            <translation>Naturale morbido</translation>
        </message>
        <message>
            <source>Surreal Tiefe</source>
            <translation>Profondità surreale</translation>
        </message>
        <message>
            <source>Surreal Glanz</source>
            <translation>Lucentezza surreale</translation>
        </message>
        <message>
            <source>Landschaft Weite</source>
            <translation>Paesaggio ampio</translation>
        </message>
        <message>
            <source>Landschaft Detail</source>
            <translation>Paesaggio dettagliato</translation>
        </message>
        <message>
            <source>Architektur Linien</source>
            <translation>Linee architettoniche</translation>
        </message>
        <message>
            <source>Architektur Struktur</source>
            <translation>Struttura architettonica</translation>
        </message>
        <message>
            <source>Portrait weich</source>
            <translation>Ritratto morbido</translation>
        </message>
        <message>
            <source>Portrait klar</source>
            <translation>Ritratto nitido</translation>
        </message>
        <message>
            <source>Künstlerisch Kontrast</source>
            <translation>Contrasto artistico</translation>
        </message>
        <message>
            <source>Künstlerisch Schärfe</source>
            <translation>Nitidezza artistica</translation>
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
            <translation>Infrarosso</translation>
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
            <translation>Cross processing</translation>
        </message>
        <message>
            <source>Indian Summer</source>
            <translation>Estate indiana</translation>
        </message>
    </context>
    <context>
        <name>PPPresetCategory</name>
        <message>
            <source>user</source>
            <translation>Utente</translation>
        </message>
        <message>
            <source>natural</source>
            <translation>Naturale</translation>
        </message>
        <message>
            <source>surreal</source>
            <translation>Surreale</translation>
        </message>
        <message>
            <source>landscape</source>
            <translation>Paesaggio</translation>
        </message>
        <message>
            <source>architecture</source>
            <translation>Architettura</translation>
        </message>
        <message>
            <source>portrait</source>
            <translation>Ritratto</translation>
        </message>
        <message>
            <source>artistic</source>
            <translation>Artistico</translation>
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
            <translation>Post-elaborazione</translation>
        </message>
        <message>
            <source>Nachbearbeitung: %1</source>
            <translation>Post-elaborazione: %1</translation>
        </message>
        <message>
            <source>Bildeinstellungen</source>
            <translation>Impostazioni immagine</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Riduzione del rumore</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Nitidezza</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Caricamento dell'immagine</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Salvataggio della mappa di profondità</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Salvataggio della maschera</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Sviluppo RAW</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Salvataggio del progetto</translation>
        </message>
        <message>
            <source>Undo-Daten bereinigen</source>
            <translation>Pulizia dei dati di annullamento</translation>
        </message>
        <message>
            <source>Verlauf aktualisieren</source>
            <translation>Aggiornamento della cronologia</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Caricamento del progetto</translation>
        </message>
        <message>
            <source>Bild speichern</source>
            <translation>Salvataggio dell'immagine</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Elaborazione in batch</translation>
        </message>
        <message>
            <source>Neuberechnung</source>
            <translation>Ricalcolo</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Crea serie di esposizioni</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Esporta serie di esposizioni</translation>
        </message>
        <message>
            <source>Video</source>
            <translation>Video</translation>
        </message>
        <message>
            <source>Bildsequenz Stapeln</source>
            <translation>Sovrapposizione della sequenza di immagini</translation>
        </message>
        <message>
            <source>Web-Animation</source>
            <translation>Animazione web</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Initialisiere System</source>
            <translation>Inizializzazione del sistema</translation>
        </message>
    </context>
    <context>
        <name>Statistic</name>
        <message>
            <source>Statistik</source>
            <translation>Statistiche</translation>
        </message>
        <message>
            <source>Programmstarts</source>
            <translation>Avvii del programma</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Caricamento &amp; salvataggio</translation>
        </message>
        <message>
            <source>Einzelbilder eingeladen</source>
            <translation>Immagini singole caricate</translation>
        </message>
        <message>
            <source>Ergebnisbilder gespeichert</source>
            <translation>Immagini finali salvate</translation>
        </message>
        <message>
            <source>Bestehende Projekte eingeladen</source>
            <translation>Progetti esistenti caricati</translation>
        </message>
        <message>
            <source>Neue Projekte angelegt</source>
            <translation>Nuovi progetti creati</translation>
        </message>
        <message>
            <source>Größte geladene Bilddatei (in Megapixel)</source>
            <translation>Immagine più grande caricata (in megapixel)</translation>
        </message>
        <message>
            <source>An externe Programme übertragene Bilddateien</source>
            <translation>Immagini passate a programmi esterni</translation>
        </message>
        <message>
            <source>Vom Plugin importierte Bilddateien</source>
            <translation>Immagini importate dal plug-in</translation>
        </message>
        <message>
            <source>Gesicherte Wiederherstellungspunkte</source>
            <translation>Punti di ripristino salvati</translation>
        </message>
        <message>
            <source>Geladene Wiederherstellungspunkte</source>
            <translation>Punti di ripristino caricati</translation>
        </message>
        <message>
            <source>Einzelbilder per Drag &amp; Drop geladen</source>
            <translation>Immagini singole caricate con drag &amp; drop</translation>
        </message>
        <message>
            <source>Projekte per Drag &amp; Drop geladen</source>
            <translation>Progetti caricati con drag &amp; drop</translation>
        </message>
        <message>
            <source>Ordner per Drag &amp; Drop geladen</source>
            <translation>Cartelle caricate con drag &amp; drop</translation>
        </message>
        <message>
            <source>Post-Processing &amp; Voreinstellungen</source>
            <translation>Post-elaborazione &amp; preset</translation>
        </message>
        <message>
            <source>Aufwendigste Berechnung (in Sekunden)</source>
            <translation>Calcolo più lungo (in secondi)</translation>
        </message>
        <message>
            <source>Voreinstellungen erzeugt</source>
            <translation>Preset creati</translation>
        </message>
        <message>
            <source>Voreinstellungen gelöscht</source>
            <translation>Preset eliminati</translation>
        </message>
        <message>
            <source>Voreinstellungen umbenannt</source>
            <translation>Preset rinominati</translation>
        </message>
        <message>
            <source>Modulnutzung</source>
            <translation>Uso dei moduli</translation>
        </message>
        <message>
            <source>Bilddaten-Browser geöffnet</source>
            <translation>Browser immagini aperto</translation>
        </message>
        <message>
            <source>EXIF-Informationen geöffnet</source>
            <translation>Informazioni EXIF aperte</translation>
        </message>
        <message>
            <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
            <translation>Correzione graffi &amp; sensore aperta</translation>
        </message>
        <message>
            <source>Verlaufs-Browser geöffnet</source>
            <translation>Browser della cronologia aperto</translation>
        </message>
        <message>
            <source>Grenzpixelanzeige angesehen</source>
            <translation>Visualizzazione dei pixel bruciati usata</translation>
        </message>
        <message>
            <source>Einstellungen geöffnet</source>
            <translation>Impostazioni aperte</translation>
        </message>
        <message>
            <source>Benchmark geöffnet</source>
            <translation>Benchmark aperto</translation>
        </message>
        <message>
            <source>Hilfe geöffnet</source>
            <translation>Guida aperta</translation>
        </message>
        <message>
            <source>Homepage aufgerufen</source>
            <translation>Sito web visitato</translation>
        </message>
        <message>
            <source>Updatepage aufgerufen</source>
            <translation>Pagina degli aggiornamenti visitata</translation>
        </message>
        <message>
            <source>Info-Fenster angezeigt</source>
            <translation>Finestra Informazioni mostrata</translation>
        </message>
        <message>
            <source>Fenster zurückgesetzt</source>
            <translation>Finestre ripristinate</translation>
        </message>
        <message>
            <source>Zusatzfunktionen</source>
            <translation>Funzioni aggiuntive</translation>
        </message>
        <message>
            <source>Eingangsbilddaten zugeschnitten</source>
            <translation>Immagini sorgente ritagliate</translation>
        </message>
        <message>
            <source>Belichtungsreihe horizontal gespiegelt</source>
            <translation>Serie di esposizioni riflessa orizzontalmente</translation>
        </message>
        <message>
            <source>Belichtungsreihe vertikal gespiegelt</source>
            <translation>Serie di esposizioni capovolta verticalmente</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach links rotiert</source>
            <translation>Serie di esposizioni ruotata a sinistra</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach rechts rotiert</source>
            <translation>Serie di esposizioni ruotata a destra</translation>
        </message>
        <message>
            <source>Megapixel/Sekunde</source>
            <translation>megapixel/secondo</translation>
        </message>
    </context>
    <context>
        <name>WindowsRegistryHelper</name>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>File di progetto Keenframe</translation>
        </message>
        <message>
            <source>Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.</source>
            <translation>aggiornamento del database di registrazione non riuscito per la chiave '%1'.</translation>
        </message>
        <message>
            <source>Fehler beim Eintragen des Dateityps</source>
            <translation>Errore nell'impostazione dei valori del registro</translation>
        </message>
    </context>
    <context>
        <name>_QListWidget</name>
        <message>
            <source>aktivieren</source>
            <translation>attiva</translation>
        </message>
        <message>
            <source>deaktivieren</source>
            <translation>disattiva</translation>
        </message>
        <message>
            <source>m_pFilterAllActivateAct</source>
            <translation>Attiva tutti</translation>
        </message>
        <message>
            <source>m_pFilterAllToggleAct</source>
            <translation>Attiva tutti fino a questo</translation>
        </message>
        <message>
            <source>m_pFilterAllSingleAct</source>
            <translation>Attiva solo questo</translation>
        </message>
        <message>
            <source>m_pFilterAllDeactivateAct</source>
            <translation>Disattiva tutti</translation>
        </message>
        <message>
            <source>kopieren</source>
            <translation>copia</translation>
        </message>
        <message>
            <source>zurücksetzen</source>
            <translation>ripristina</translation>
        </message>
        <message>
            <source>zum Listenanfang</source>
            <translation>all'inizio</translation>
        </message>
        <message>
            <source>zum Listenende</source>
            <translation>alla fine</translation>
        </message>
        <message>
            <source>entfernen</source>
            <translation>rimuovi</translation>
        </message>
        <message>
            <source>alle entfernen</source>
            <translation>rimuovi tutti</translation>
        </message>
    </context>
    <context>
        <name>_QListWidgetWithContextMenu</name>
        <message>
            <source>zurücksetzen</source>
            <translation>ripristina</translation>
        </message>
    </context>
    <context>
        <name>_QPreviewLabel</name>
        <message>
            <source>Minuten</source>
            <translation>minuti</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>secondi</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minuto</translation>
        </message>
        <message>
            <source>Bitte einen Moment Geduld</source>
            <translation>Attendere un momento</translation>
        </message>
        <message>
            <source>ESC zum abbrechen</source>
            <translation>Premi ESC per annullare</translation>
        </message>
        <message>
            <source>Vorschaubilder werden erzeugt</source>
            <translation>Creazione delle anteprime</translation>
        </message>
        <message>
            <source>Galerie wird erstellt</source>
            <translation>Creazione della galleria</translation>
        </message>
        <message>
            <source>verbleibende Berechnungszeit</source>
            <translation>Tempo rimanente</translation>
        </message>
    </context>
</TS>
