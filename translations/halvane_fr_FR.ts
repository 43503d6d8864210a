<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
    <context>
        <name>Benchmark</name>
        <message>
            <source>%1 logische Kerne</source>
            <translation>%1 cœurs logiques</translation>
        </message>
        <message>
            <source>dd.MM.yyyy</source>
            <comment>date format</comment>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>Brillanz</source>
            <translation>Brillance</translation>
        </message>
        <message>
            <source>Dunst reduzieren</source>
            <translation>Réduction de la brume</translation>
        </message>
        <message>
            <source>Optimieren &amp; Schärfe</source>
            <translation>Optimiser et accentuer</translation>
        </message>
        <message>
            <source>Porträtschärfe</source>
            <translation>Netteté portrait</translation>
        </message>
        <message>
            <source>Verwacklung/Unschärfe</source>
            <translation>Bougé / flou</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Ihr Ergebnis</source>
            <translation>Votre résultat</translation>
        </message>
        <message>
            <source>Marks</source>
            <translation>Repères</translation>
        </message>
    </context>
    <context>
        <name>CCompareDockWidget</name>
        <message>
            <source>Compare Window</source>
            <translation>Fenêtre de comparaison</translation>
        </message>
        <message>
            <source>tooltip Compare Window Vertikal</source>
            <translation>Partage vertical : l'original à gauche, le résultat à droite</translation>
        </message>
        <message>
            <source>tooltip Compare Window Horizontal</source>
            <translation>Partage horizontal : l'original en haut, le résultat en bas</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal1</source>
            <translation>Partage diagonal du coin supérieur droit au coin inférieur gauche</translation>
        </message>
        <message>
            <source>tooltip Compare Window Diagonal2</source>
            <translation>Partage diagonal du coin supérieur gauche au coin inférieur droit</translation>
        </message>
        <message>
            <source>tooltip Compare Window Buffer Flip</source>
            <translation>Permuter les deux côtés du partage</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Toggle</source>
            <translation>Marquer les pixels dont la luminosité est entre les deux seuils</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Mode</source>
            <translation>Choisir l'affichage des pixels marqués</translation>
        </message>
        <message>
            <source>tooltip Compare Window Luminance Thresholds</source>
            <translation>Faites glisser les deux seuils de la plage marquée ; double-clic sur un seuil pour le réinitialiser</translation>
        </message>
    </context>
    <context>
        <name>CCropWindow</name>
        <message>
            <source>Crop Window Title</source>
            <translation>Recadrage et légende</translation>
        </message>
        <message>
            <source>Crop Window Exposure Series Title</source>
            <translation>Recadrer la série d'expositions</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset Aspect Ratio</source>
            <translation>Remettre le cadre au plus grand cadre du format choisi.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio</source>
            <translation>Format du cadre : libre, celui de l'image, vos valeurs ou un format photo, film, papier ou écran.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value A</source>
            <translation>Largeur de votre format personnalisé (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Aspect Ratio Value B</source>
            <translation>Hauteur de votre format personnalisé (A : B).</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines None</source>
            <translation>Aucun repère de composition.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
            <translation>Nombre d'or : lignes à 38,2 % et 61,8 % du cadre.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines Drittel</source>
            <translation>Règle des tiers : lignes au tiers et aux deux tiers du cadre.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral</source>
            <translation>Spirale d'or avec ses rectangles d'or.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Center Marking</source>
            <translation>Marquer le centre du cadre.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
            <translation>Inverser la spirale d'or de gauche à droite.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
            <translation>Inverser la spirale d'or de haut en bas.</translation>
        </message>
        <message>
            <source>Texteingabe</source>
            <translation>Légende</translation>
        </message>
        <message>
            <source>tooltip Crop Window SubTitle</source>
            <translation>Texte inscrit dans l'image enregistrée.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Background</source>
            <translation>Assombrir un cadre derrière la légende.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Small</source>
            <translation>Petite légende.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Normal</source>
            <translation>Légende moyenne.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Font Large</source>
            <translation>Grande légende.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Bottom</source>
            <translation>Légende en bas.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Position Top</source>
            <translation>Légende en haut.</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Réinitialiser</translation>
        </message>
        <message>
            <source>tooltip Crop Window Reset</source>
            <translation>Réinitialiser tous les réglages de cette fenêtre.</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Enregistrer</translation>
        </message>
        <message>
            <source>tooltip Crop Window Speichern</source>
            <translation>Enregistrer l'image avec ce recadrage et cette légende.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Übernehmen</source>
            <translation>Recadrer les images de la série à ce cadre.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>tooltip Crop Window Abbrechen</source>
            <translation>Fermer la fenêtre sans enregistrer.</translation>
        </message>
        <message>
            <source>tooltip Crop Window Exposure Series Abbrechen</source>
            <translation>Fermer la fenêtre sans recadrer.</translation>
        </message>
        <message>
            <source>(hoch)</source>
            <translation>(portrait)</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free</source>
            <translation>Libre</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB_Fixed</source>
            <translation>Format de l'image</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Free_AB</source>
            <translation>Format personnalisé</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Foto</source>
            <translation>Photo</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
            <translation>Moyen format 6 x 4,5</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
            <translation>Moyen format 6 x 6</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
            <translation>Moyen format 6 x 7</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Mittelformat_Gross</source>
            <translation>Moyen format 6 x 9</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Pocket_Film</source>
            <translation>Film Pocket</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Instamatic_Filme</source>
            <translation>Film Instamatic</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
            <translation>Demi-format 24 x 36</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Minox_Filme</source>
            <translation>Film Minox</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Portraet</source>
            <translation>Rapport</translation>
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
            <translation>Nombre d'or</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte</source>
            <translation>Carte postale</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_Gross</source>
            <translation>Grande carte postale</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US</source>
            <translation>Carte postale US</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
            <translation>Grande carte postale US</translation>
        </message>
        <message>
            <source>ItemDesc_Aspect_Monitor</source>
            <translation>Écran</translation>
        </message>
    </context>
    <context>
        <name>CExposureSeries</name>
        <message>
            <source>Drei (-2, 0 EV, +2)</source>
            <translation>Trois (-2, 0 IL, +2)</translation>
        </message>
        <message>
            <source>Fünf (-2 .. 0 EV .. +2)</source>
            <translation>Cinq (-2 .. 0 IL .. +2)</translation>
        </message>
        <message>
            <source>Neun (-4 .. 0 EV .. +4)</source>
            <translation>Neuf (-4 .. 0 IL .. +4)</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Créer une série d'expositions</translation>
        </message>
        <message>
            <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
            <translation>Combien d'expositions la série doit-elle contenir ?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>wurde erfolgreich ausgerichtet</source>
            <translation>a été aligné avec succès</translation>
        </message>
        <message>
            <source>erreichte keine Verbesserung</source>
            <translation>n'a obtenu aucune amélioration</translation>
        </message>
        <message>
            <source>benötigt keine Ausrichtung</source>
            <translation>n'a pas besoin d'alignement</translation>
        </message>
        <message>
            <source>enthält zu wenig Information</source>
            <translation>contient trop peu d'informations</translation>
        </message>
        <message>
            <source>enthält einen Leerzeiger</source>
            <translation>contient un pointeur nul</translation>
        </message>
        <message>
            <source>nicht genug freier Speicher verfügbar</source>
            <translation>mémoire libre insuffisante</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>Mémoire disponible insuffisante.</translation>
        </message>
        <message>
            <source>Glätte Geisterbildbereiche</source>
            <translation>Lissage des zones de fantômes</translation>
        </message>
        <message>
            <source>Erzeuge Luminanz-Karte</source>
            <translation>Création de la carte de luminance</translation>
        </message>
        <message>
            <source>Nur ein Bild kann geladen werden.</source>
            <translation>Une seule image peut être chargée.</translation>
        </message>
        <message>
            <source>Bild ist kleiner als 500 × 500 Pixel.</source>
            <translation>L'image est plus petite que 500 × 500 pixels.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Anti-fantômes</translation>
        </message>
        <message>
            <source>Ermittle Geisterbilder</source>
            <translation>Détection des fantômes</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Préparation de l'image</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Développement RAW</translation>
        </message>
        <message>
            <source>Speichere Projektdatei.</source>
            <translation>Enregistrement du fichier de projet.</translation>
        </message>
        <message>
            <source>Projektdatei konnte nicht gespeichert werden.</source>
            <translation>Le fichier de projet n'a pas pu être enregistré.</translation>
        </message>
        <message>
            <source>Projekt gespeichert</source>
            <translation>Projet enregistré</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Anzahl der Belichtungen.</source>
            <translation>Le fichier de projet n'est pas valide : nombre d'expositions.</translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: Bildgröße.</source>
            <translation>Le fichier de projet n'est pas valide : taille de l'image.</translation>
        </message>
        <message>
            <source>Projektdaten sind unvollständig: </source>
            <translation>Les données du projet sont incomplètes : </translation>
        </message>
        <message>
            <source>Projektdaten passen nicht zum gespeicherten Bild: </source>
            <translation>Les données du projet ne correspondent pas à l'image enregistrée : </translation>
        </message>
        <message>
            <source>Projektdatei ist ungültig: </source>
            <translation>Le fichier de projet n'est pas valide : </translation>
        </message>
        <message>
            <source>Ladevorgang</source>
            <translation>Chargement</translation>
        </message>
        <message>
            <source>Bilder laden</source>
            <translation>Chargement des images</translation>
        </message>
        <message>
            <source>Bildsequenz stapeln</source>
            <translation>Empiler une séquence d'images</translation>
        </message>
        <message>
            <source>Welche Art von Bildern wollen Sie stapeln?</source>
            <translation>Quel type d'images voulez-vous empiler ?</translation>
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
            <translation>Arrondi</translation>
        </message>
        <message>
            <source>Raute</source>
            <translation>Losange</translation>
        </message>
        <message>
            <source>Rechteck</source>
            <translation>Rectangle</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Netteté</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Doux</translation>
        </message>
        <message>
            <source>Scharf</source>
            <translation>Net</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Force</translation>
        </message>
        <message>
            <source>Gering</source>
            <translation>Faible</translation>
        </message>
        <message>
            <source>Hoch</source>
            <translation>Élevé</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Réinitialiser</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Finaliser</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Supprimer toutes les formes</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
            <translation>Voulez-vous vraiment supprimer toutes les formes ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Exponent</source>
            <translation>Forme du masque sélectionné, du losange au rectangle en passant par l'ellipse.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Sharpness</source>
            <translation>Bord du masque sélectionné : doux s'estompe en douceur, net donne un plateau et un bord abrupt.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Intensity</source>
            <translation>Intensité avec laquelle le masque sélectionné ajoute ou retire l'effet.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Reset</source>
            <translation>Supprimer tous les masques de cet effet.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Beenden</source>
            <translation>Fermer la fenêtre ; chaque modification est déjà appliquée.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Positive</source>
            <translation>Ajouter un masque où l'effet est appliqué.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Add Negative</source>
            <translation>Ajouter un masque où l'effet est retiré.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert Selected</source>
            <translation>Faire passer le masque sélectionné d'ajout à retrait ou inversement.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Duplicate Selected</source>
            <translation>Copier le masque sélectionné au milieu de l'image.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Delete Selected</source>
            <translation>Supprimer le masque sélectionné.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Invert All</source>
            <translation>Inverser tous les masques.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries None</source>
            <translation>Afficher l'image sans le masque.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries Single</source>
            <translation>Afficher le masque de la forme sélectionnée ou survolée.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Display Geometries All</source>
            <translation>Afficher le masque de toutes les formes.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Next Geometry</source>
            <translation>Sélectionner le masque suivant.</translation>
        </message>
        <message>
            <source>tooltip Geometry Window Select Previous Geometry</source>
            <translation>Sélectionner le masque précédent.</translation>
        </message>
        <message>
            <source>Geometry Painter</source>
            <translation>Formes de masque</translation>
        </message>
    </context>
    <context>
        <name>CRawModule</name>
        <message>
            <source>Raw Adjust Window</source>
            <translation>Réglages RAW</translation>
        </message>
        <message>
            <source>Unbearbeitet</source>
            <translation>Non retouché</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Defaults</source>
            <translation>Rétablir chaque valeur par défaut</translation>
        </message>
        <message>
            <source>Anwenden</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Anwenden</source>
            <translation>Développer chaque exposition de la série avec ces valeurs</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Schließen</source>
            <translation>Fermer la fenêtre sans développer</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Réinitialiser les réglages</translation>
        </message>
        <message>
            <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
            <translation>Rétablir tous les réglages par défaut ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleCheckBoxDescContainer</name>
        <message>
            <source>Automatisch einpassen</source>
            <translation>Ajuster automatiquement</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window DistortionAutofit</source>
            <translation>Ajuster automatiquement l'image corrigée au cadre</translation>
        </message>
        <message>
            <source>360-Grad Panorama-Modus</source>
            <translation>Mode panorama 360°</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window PanoramaMode</source>
            <translation>Traiter l'image comme un panorama à 360° dont les bords gauche et droit se rejoignent</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleControls</name>
        <message>
            <source>tooltip Raw Adjust Window Grid</source>
            <translation>Afficher une grille sur l'aperçu pour juger les lignes</translation>
        </message>
        <message>
            <source>Größe</source>
            <translation>Taille</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Size</source>
            <translation>Espacement des lignes de la grille</translation>
        </message>
        <message>
            <source>Sichtbarkeit</source>
            <translation>Visibilité</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Grid Visibility</source>
            <translation>Opacité des lignes de la grille</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
            <translation>Prélever un gris neutre dans l'aperçu pour régler la balance des blancs</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
            <translation>Réinitialiser la couleur de la balance des blancs</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Group Defaults</source>
            <translation>Rétablir les valeurs par défaut de ce groupe</translation>
        </message>
        <message>
            <source>Bereich zurücksetzen</source>
            <translation>Réinitialiser le groupe</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
            <translation>Rétablir les réglages par défaut de ce groupe ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleExposure</name>
        <message>
            <source>Masterbild</source>
            <translation>Image maître</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleOptions</name>
        <message>
            <source>tooltip Raw Adjust Window Preview Mode</source>
            <translation>Mode aperçu : développer l'image d'aperçu réduite (rapide) ; désactivé : l'image entière</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Smooth Transform</source>
            <translation>Affichage lissé de l'image mise à l'échelle</translation>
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
            <translation>Zoom de l'image ajustée jusqu'à dix pixels d'écran par pixel d'image</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleProfileControls</name>
        <message>
            <source>Unbekannte Kamera</source>
            <translation>Appareil photo inconnu</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Reset To Profile</source>
            <translation>Rétablir les valeurs enregistrées dans le profil</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window List Of Profiles</source>
            <translation>Profils d'appareil : valeurs enregistrées par appareil</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Save Profile</source>
            <translation>Enregistrer les valeurs actuelles dans le profil</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Set Auto Profile</source>
            <translation>Choisir le profil de l'appareil qui a pris cette image</translation>
        </message>
        <message>
            <source>Profile (%1):</source>
            <translation>Profils (%1) :</translation>
        </message>
        <message>
            <source>Einstellungen zurücksetzen</source>
            <translation>Réinitialiser les réglages</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
            <translation>Rétablir les réglages aux valeurs enregistrées ?</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Enregistrer les réglages</translation>
        </message>
        <message>
            <source>Sollen die Einstellungen gespeichert werden?</source>
            <translation>Enregistrer les réglages ?</translation>
        </message>
        <message>
            <source>Profil speichern</source>
            <translation>Enregistrer le profil</translation>
        </message>
        <message>
            <source>Soll das Profil gespeichert werden?</source>
            <translation>Enregistrer le profil ?</translation>
        </message>
        <message>
            <source>Das Profil konnte nicht gespeichert werden:
%1</source>
            <translation>Le profil n'a pas pu être enregistré :
%1</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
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
            <translation>Afficher tous les groupes</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Category Selector %1</source>
            <translation>Afficher seulement le groupe %1</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSliderDescContainer</name>
        <message>
            <source>Temperatur</source>
            <translation>Température</translation>
        </message>
        <message>
            <source>kalt</source>
            <translation>froid</translation>
        </message>
        <message>
            <source>warm</source>
            <translation>chaud</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
            <translation>Température de couleur de la lumière en kelvins</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualité</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch </source>
            <translation>élevé </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
            <translation>Qualité de la réduction du bruit ; plus élevée, plus longue</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Débruitage</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
            <translation>Force de la réduction du bruit</translation>
        </message>
        <message>
            <source>Farbwolken</source>
            <translation>Nuages colorés</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
            <translation>Supprime les nuages de bruit coloré</translation>
        </message>
        <message>
            <source>Banding</source>
            <translation>Bandes</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
            <translation>Supprime les bandes dues à la lecture du capteur</translation>
        </message>
        <message>
            <source>Glätten</source>
            <translation>Doux</translation>
        </message>
        <message>
            <source>rau</source>
            <translation>rugueux</translation>
        </message>
        <message>
            <source>glatt</source>
            <translation>lisse</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
            <translation>Lisse les zones uniformes</translation>
        </message>
        <message>
            <source>Hotpixel</source>
            <translation>Pixels chauds</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>net</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>doux</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
            <translation>Supprime les pixels défectueux isolés trop clairs</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Accentuer</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
            <translation>Accentue les contours fins</translation>
        </message>
        <message>
            <source>Cyan/Rot</source>
            <translation>Cyan/Rouge</translation>
        </message>
        <message>
            <source>Cyan</source>
            <translation>Cyan</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rouge</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
            <translation>Décale toutes les couleurs entre cyan et rouge</translation>
        </message>
        <message>
            <source>Magenta/Grün</source>
            <translation>Magenta/Vert</translation>
        </message>
        <message>
            <source>Magenta</source>
            <translation>Magenta</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Vert</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
            <translation>Décale toutes les couleurs entre magenta et vert</translation>
        </message>
        <message>
            <source>Gelb/Blau</source>
            <translation>Jaune/Bleu</translation>
        </message>
        <message>
            <source>Gelb</source>
            <translation>Jaune</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Bleu</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
            <translation>Décale toutes les couleurs entre jaune et bleu</translation>
        </message>
        <message>
            <source>Weiß</source>
            <translation>Blanc</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>sombre</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>clair</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
            <translation>Luminosité des hautes lumières</translation>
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
            <translation>Décale les hautes lumières entre cyan et rouge</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
            <translation>Décale les hautes lumières entre magenta et vert</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
            <translation>Décale les hautes lumières entre jaune et bleu</translation>
        </message>
        <message>
            <source>Schwarz</source>
            <translation>Noir</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
            <translation>Luminosité des ombres</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
            <translation>Décale les ombres entre cyan et rouge</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
            <translation>Décale les ombres entre magenta et vert</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
            <translation>Décale les ombres entre jaune et bleu</translation>
        </message>
        <message>
            <source>Brillianz</source>
            <translation>Brillance</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>brilliant</source>
            <translation>éclatant</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
            <translation>Apporte de l'éclat aux images ternes</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosité</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
            <translation>Luminosité globale</translation>
        </message>
        <message>
            <source>Dynamische Helligkeit</source>
            <translation>Luminosité dynamique</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
            <translation>Éclaircit ou assombrit les tons moyens en gardant noir et blanc</translation>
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
            <translation>Ombres</translation>
        </message>
        <message>
            <source>dunkler</source>
            <translation>plus sombre</translation>
        </message>
        <message>
            <source>heller</source>
            <translation>plus clair</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schatten</source>
            <translation>Luminosité des zones sombres</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>Hautes lumières</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Lichter</source>
            <translation>Luminosité des zones claires</translation>
        </message>
        <message>
            <source>Schwarzpunkt</source>
            <translation>Point noir</translation>
        </message>
        <message>
            <source>schwarz</source>
            <translation>noir</translation>
        </message>
        <message>
            <source>grau</source>
            <translation>gris</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
            <translation>Ton qui devient noir pur</translation>
        </message>
        <message>
            <source>Weißpunkt</source>
            <translation>Point blanc</translation>
        </message>
        <message>
            <source>weiß</source>
            <translation>blanc</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
            <translation>Ton qui devient blanc pur</translation>
        </message>
        <message>
            <source>Klarheit</source>
            <translation>Clarté</translation>
        </message>
        <message>
            <source>klar</source>
            <translation>net</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit</source>
            <translation>Contraste local des grandes structures</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
            <translation>Clarté dans les ombres</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>Tons moyens</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
            <translation>Clarté dans les tons moyens</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
            <translation>Clarté dans les hautes lumières</translation>
        </message>
        <message>
            <source>Mikrodetails</source>
            <translation>Micro-détails</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
            <translation>Contraste des plus fins détails</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
            <translation>Micro-détails dans les ombres</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
            <translation>Micro-détails dans les tons moyens</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
            <translation>Micro-détails dans les hautes lumières</translation>
        </message>
        <message>
            <source>Beugung Grün</source>
            <translation>Décalage vert</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
            <translation>Décale le canal vert par rapport aux autres pour corriger les franges colorées</translation>
        </message>
        <message>
            <source>Beugung Blau</source>
            <translation>Décalage bleu</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
            <translation>Décale le canal bleu par rapport aux autres pour corriger les franges colorées</translation>
        </message>
        <message>
            <source>Beugung Rot</source>
            <translation>Décalage rouge</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
            <translation>Décale le canal rouge par rapport aux autres pour corriger les franges colorées</translation>
        </message>
        <message>
            <source>Aberrationsk.</source>
            <translation>Corr. aberration</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
            <translation>Supprime les franges colorées le long des contours</translation>
        </message>
        <message>
            <source>Farbdynamik</source>
            <translation>Vibrance</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
            <translation>Renforce davantage les couleurs faibles que les fortes</translation>
        </message>
        <message>
            <source>Leuchtkraft</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
            <translation>Saturation de toutes les couleurs</translation>
        </message>
        <message>
            <source>farblos</source>
            <translation>incolore</translation>
        </message>
        <message>
            <source>farbig</source>
            <translation>coloré</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Schatten</source>
            <translation>Saturation dans les ombres</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Farbe Lichter</source>
            <translation>Saturation dans les hautes lumières</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Rot</source>
            <translation>Intensité des rouges</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Orange</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Orange</source>
            <translation>Intensité des orangés</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Gelb</source>
            <translation>Intensité des jaunes</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Grün</source>
            <translation>Intensité des verts</translation>
        </message>
        <message>
            <source>Himmelblau</source>
            <translation>Bleu ciel</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Himmelblau</source>
            <translation>Intensité des bleus ciel</translation>
        </message>
        <message>
            <source>Königsblau</source>
            <translation>Bleu roi</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Königsblau</source>
            <translation>Intensité des bleus roi</translation>
        </message>
        <message>
            <source>Violett</source>
            <translation>Violet</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Violett</source>
            <translation>Intensité des violets</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Palette Magenta</source>
            <translation>Intensité des magentas</translation>
        </message>
        <message>
            <source>Randlicht</source>
            <translation>Vignetage</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
            <translation>Assombrit ou éclaircit les coins</translation>
        </message>
        <message>
            <source>Linsenkorrektur</source>
            <translation>Correction d'objectif</translation>
        </message>
        <message>
            <source>Tonne</source>
            <translation>barillet</translation>
        </message>
        <message>
            <source>Kissen</source>
            <translation>coussinet</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
            <translation>Corrige la distorsion en barillet ou en coussinet de l'objectif</translation>
        </message>
        <message>
            <source>Drehung</source>
            <translation>Rotation</translation>
        </message>
        <message>
            <source>links</source>
            <translation>gauche</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>droite</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
            <translation>Fait pivoter l'image</translation>
        </message>
        <message>
            <source>Vertikal</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>vorn</source>
            <translation>avant</translation>
        </message>
        <message>
            <source>hinten</source>
            <translation>arrière</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
            <translation>Incline l'image vers l'avant ou l'arrière</translation>
        </message>
        <message>
            <source>Horizontal</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
            <translation>Tourne l'image vers la gauche ou la droite</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
            <translation>Agrandit ou réduit l'image</translation>
        </message>
        <message>
            <source>Trapez L-R</source>
            <translation>Trapèze G-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
            <translation>Correction du trapèze entre gauche et droite</translation>
        </message>
        <message>
            <source>Trapez O-U</source>
            <translation>Trapèze H-B</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>haut</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>bas</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
            <translation>Correction du trapèze entre haut et bas</translation>
        </message>
        <message>
            <source>Strecken L-R</source>
            <translation>Étirer G-D</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
            <translation>Étire l'image vers la gauche ou la droite</translation>
        </message>
        <message>
            <source>Strecken O-U</source>
            <translation>Étirer H-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
            <translation>Étire l'image vers le haut ou le bas</translation>
        </message>
        <message>
            <source>Aspekt</source>
            <translation>Aspect</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>étroit</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>large</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
            <translation>Modifie le rapport largeur/hauteur</translation>
        </message>
        <message>
            <source>Verschiebung L-R</source>
            <translation>Décalage G-D</translation>
        </message>
        <message>
            <source>rechts </source>
            <translation>droite </translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
            <translation>Décale l'image vers la gauche ou la droite</translation>
        </message>
        <message>
            <source>Verschiebung O-U</source>
            <translation>Décalage H-B</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
            <translation>Décale l'image vers le haut ou le bas</translation>
        </message>
        <message>
            <source>Dunst &amp; Nebel</source>
            <translation>Brume &amp; brouillard</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX DunstNebel</source>
            <translation>Supprime la brume et le brouillard</translation>
        </message>
        <message>
            <source>Spitzlichter retten</source>
            <translation>Sauver les hautes lumières</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
            <translation>Récupère les hautes lumières brûlées</translation>
        </message>
        <message>
            <source>Sepia</source>
            <translation>Sépia</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Sepia</source>
            <translation>Vire l'image en sépia</translation>
        </message>
        <message>
            <source>Filmkorn</source>
            <translation>Grain argentique</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Filmkorn</source>
            <translation>Ajoute du grain argentique</translation>
        </message>
        <message>
            <source>Verlauf oben</source>
            <translation>Dégradé en haut</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
            <translation>Filtre dégradé depuis le haut</translation>
        </message>
        <message>
            <source>Verlauf unten</source>
            <translation>Dégradé en bas</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
            <translation>Filtre dégradé depuis le bas</translation>
        </message>
        <message>
            <source>Verlauf links</source>
            <translation>Dégradé à gauche</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Links</source>
            <translation>Filtre dégradé depuis la gauche</translation>
        </message>
        <message>
            <source>Verlauf rechts</source>
            <translation>Dégradé à droite</translation>
        </message>
        <message>
            <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
            <translation>Filtre dégradé depuis la droite</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleSpinBoxDescContainer</name>
        <message>
            <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
            <translation>Niveau des canaux rouge, vert et bleu</translation>
        </message>
    </context>
    <context>
        <name>CRawModuleValueContainer</name>
        <message>
            <source>Weißabgleich</source>
            <translation>Balance des blancs</translation>
        </message>
        <message>
            <source>Entrauschen / Schärfen</source>
            <translation>Débruitage / Accentuation</translation>
        </message>
        <message>
            <source>Farbbalance</source>
            <translation>Balance des couleurs</translation>
        </message>
        <message>
            <source>Belichtung</source>
            <translation>Exposition</translation>
        </message>
        <message>
            <source>Detail</source>
            <translation>Détail</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>Palette</source>
            <translation>Palette</translation>
        </message>
        <message>
            <source>Verzeichnung</source>
            <translation>Distorsion</translation>
        </message>
        <message>
            <source>FX</source>
            <translation>FX</translation>
        </message>
        <message>
            <source>Allgemein</source>
            <translation>Général</translation>
        </message>
    </context>
    <context>
        <name>CSRCompareWindow</name>
        <message>
            <source>Vergleich</source>
            <translation>Comparaison</translation>
        </message>
    </context>
    <context>
        <name>CSePa_CentralControls</name>
        <message>
            <source>Textur auswählen (Esc schließt)</source>
            <translation>Choisir une texture (Échap ferme)</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MainControls</name>
        <message>
            <source>Übersicht</source>
            <translation>Vue d'ensemble</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation>1:1</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Taille réelle</translation>
        </message>
        <message>
            <source>Vorher</source>
            <translation>Avant</translation>
        </message>
        <message>
            <source>Das unbearbeitete Bild zeigen</source>
            <translation>Afficher l'image non peinte</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>ganzes Bild</source>
            <translation>image entière</translation>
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
            <translation>Masques</translation>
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
            <translation>Actif</translation>
        </message>
        <message>
            <source>Maske ein- oder ausschalten</source>
            <translation>Activer ou désactiver le masque</translation>
        </message>
        <message>
            <source>Entfernen</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Maske mit allen Einstellungen löschen</source>
            <translation>Supprimer le masque avec tous ses réglages</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensité</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>Rückgängig</source>
            <translation>Annulation</translation>
        </message>
        <message>
            <source>Verkleinern</source>
            <translation>Rétrécir</translation>
        </message>
        <message>
            <source>Stark verkleinern</source>
            <translation>Rétrécir plus</translation>
        </message>
        <message>
            <source>Vergrößern</source>
            <translation>Agrandir</translation>
        </message>
        <message>
            <source>Stark vergrößern</source>
            <translation>Agrandir plus</translation>
        </message>
        <message>
            <source>Weichzeichnen</source>
            <translation>Adoucir</translation>
        </message>
        <message>
            <source>Stark weichzeichnen</source>
            <translation>Adoucir plus</translation>
        </message>
        <message>
            <source>Umkehren</source>
            <translation>Inverser</translation>
        </message>
        <message>
            <source>Leeren</source>
            <translation>Vider</translation>
        </message>
        <message>
            <source>Kopieren</source>
            <translation>Copier</translation>
        </message>
        <message>
            <source>Einfügen</source>
            <translation>Coller</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Enregistrer</translation>
        </message>
        <message>
            <source>Laden</source>
            <translation>Charger</translation>
        </message>
        <message>
            <source>Kompositbild</source>
            <translation>Image composite</translation>
        </message>
        <message>
            <source>Bild für die Maske einladen</source>
            <translation>Charger une image pour le masque</translation>
        </message>
        <message>
            <source>Zoom</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>Horizontal verschieben</source>
            <translation>Déplacer horizontalement</translation>
        </message>
        <message>
            <source>links</source>
            <translation>gauche</translation>
        </message>
        <message>
            <source>rechts</source>
            <translation>droite</translation>
        </message>
        <message>
            <source>Vertikal verschieben</source>
            <translation>Déplacer verticalement</translation>
        </message>
        <message>
            <source>oben</source>
            <translation>haut</translation>
        </message>
        <message>
            <source>unten</source>
            <translation>bas</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosité</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>sombre</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>clair</translation>
        </message>
        <message>
            <source>Seitenverhältnis</source>
            <translation>Format</translation>
        </message>
        <message>
            <source>schmal</source>
            <translation>étroit</translation>
        </message>
        <message>
            <source>breit</source>
            <translation>large</translation>
        </message>
        <message>
            <source>Kacheln</source>
            <translation>Mosaïque</translation>
        </message>
        <message>
            <source>Auto-Seitenverhältnis</source>
            <translation>Format auto</translation>
        </message>
        <message>
            <source>Horizontal spiegeln</source>
            <translation>Miroir</translation>
        </message>
        <message>
            <source>Vertikal spiegeln</source>
            <translation>Retourner</translation>
        </message>
        <message>
            <source>Standardwerte</source>
            <translation>Par défaut</translation>
        </message>
        <message>
            <source>Textur auswählen</source>
            <translation>Choisir la texture</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Échelle</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fin</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grossier</translation>
        </message>
        <message>
            <source>Glanz</source>
            <translation>Brillance</translation>
        </message>
        <message>
            <source>matt</source>
            <translation>mat</translation>
        </message>
        <message>
            <source>glänzend</source>
            <translation>brillant</translation>
        </message>
        <message>
            <source>Bildstruktur</source>
            <translation>Structure de l'image</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>peu</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>beaucoup</translation>
        </message>
        <message>
            <source>Verzerrung horizontal</source>
            <translation>Distorsion horizontale</translation>
        </message>
        <message>
            <source>Verzerrung vertikal</source>
            <translation>Distorsion verticale</translation>
        </message>
        <message>
            <source>Farbquelle</source>
            <translation>Source de couleur</translation>
        </message>
        <message>
            <source>Bild</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>Maske löschen</source>
            <translation>Supprimer le masque</translation>
        </message>
        <message>
            <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
            <translation>Supprimer le masque avec tous ses réglages ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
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
            <translation>Fondu avec l'original</translation>
        </message>
        <message>
            <source>mask_standard_expose_pos</source>
            <translation>Exposition moins</translation>
        </message>
        <message>
            <source>mask_standard_expose_neg</source>
            <translation>Exposition plus</translation>
        </message>
        <message>
            <source>mask_standard_colorize_pos</source>
            <translation>Plus de couleur</translation>
        </message>
        <message>
            <source>mask_standard_colorize_neg</source>
            <translation>Moins de couleur</translation>
        </message>
        <message>
            <source>mask_standard_hueshift</source>
            <translation>Décalage de teinte</translation>
        </message>
        <message>
            <source>mask_standard_sharpen</source>
            <translation>Accentuer</translation>
        </message>
        <message>
            <source>mask_standard_blur</source>
            <translation>Flou</translation>
        </message>
        <message>
            <source>mask_standard_details_pos</source>
            <translation>Plus de détail</translation>
        </message>
        <message>
            <source>mask_standard_details_neg</source>
            <translation>Moins de détail</translation>
        </message>
        <message>
            <source>mask_standard_contrast_pos</source>
            <translation>Plus de contraste</translation>
        </message>
        <message>
            <source>mask_standard_contrast_neg</source>
            <translation>Moins de contraste</translation>
        </message>
    </context>
    <context>
        <name>CSePa_MaskDisplayControls</name>
        <message>
            <source>Maskenanzeige</source>
            <translation>Affichage du masque</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacité</translation>
        </message>
        <message>
            <source>durchsichtig</source>
            <translation>net</translation>
        </message>
        <message>
            <source>deckend</source>
            <translation>opaque</translation>
        </message>
        <message>
            <source>Aus</source>
            <translation>Désactivé</translation>
        </message>
        <message>
            <source>Maske ausblenden</source>
            <translation>Masquer le masque</translation>
        </message>
        <message>
            <source>Voll</source>
            <translation>Plein</translation>
        </message>
        <message>
            <source>Maske voll deckend zeigen</source>
            <translation>Afficher le masque totalement opaque</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PageControls</name>
        <message>
            <source>Übernehmen</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
    </context>
    <context>
        <name>CSePa_PaintControls</name>
        <message>
            <source>Werkzeuge</source>
            <translation>Outils</translation>
        </message>
        <message>
            <source>Maske malen</source>
            <translation>Peindre le masque</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke malen</source>
            <translation>Peindre le masque jusqu'à la force</translation>
        </message>
        <message>
            <source>Maske radieren</source>
            <translation>Effacer le masque</translation>
        </message>
        <message>
            <source>Maske bis zur Stärke radieren</source>
            <translation>Effacer le masque jusqu'à la force</translation>
        </message>
        <message>
            <source>Maske glätten</source>
            <translation>Lisser le masque</translation>
        </message>
        <message>
            <source>Maske aus Farbe oder Helligkeit</source>
            <translation>Masque d'après couleur ou luminosité</translation>
        </message>
        <message>
            <source>Maske füllen</source>
            <translation>Remplir le masque</translation>
        </message>
        <message>
            <source>Pinsel:</source>
            <translation>Pinceau :</translation>
        </message>
        <message>
            <source>Füllen</source>
            <translation>Remplir</translation>
        </message>
        <message>
            <source>Strahlen</source>
            <translation>Rayons</translation>
        </message>
        <message>
            <source>Quelle:</source>
            <translation>Source :</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosité</translation>
        </message>
        <message>
            <source>Pinselgröße</source>
            <translation>Taille du pinceau</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>Toleranz</source>
            <translation>Tolérance</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Force</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>Kantenerkennung</source>
            <translation>Détection des contours</translation>
        </message>
        <message>
            <source>streng</source>
            <translation>strict</translation>
        </message>
        <message>
            <source>locker</source>
            <translation>souple</translation>
        </message>
        <message>
            <source>Weichheit</source>
            <translation>Douceur</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>dur</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>doux</translation>
        </message>
    </context>
    <context>
        <name>CSelectivePainter</name>
        <message>
            <source>Selektives Zeichnen</source>
            <translation>Peinture sélective</translation>
        </message>
        <message>
            <source>Critical Error</source>
            <translation>Erreur critique</translation>
        </message>
        <message>
            <source>A system error has occurred: %1.</source>
            <translation>Une erreur système s'est produite : %1.</translation>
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
            <translation>Lecteur de séquence</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Enable Image Blend</source>
            <translation>Fondu enchaîné entre images successives</translation>
        </message>
        <message>
            <source>Gewichtung</source>
            <translation>Pondération</translation>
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
            <translation>Intensité d'affichage de la pondération de chaque image</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode PingPong</source>
            <translation>Lecture aller-retour</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Forward</source>
            <translation>Lecture en boucle vers l'avant</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Mode Backward</source>
            <translation>Lecture en boucle vers l'arrière</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Play Pause</source>
            <translation>Lecture ou pause</translation>
        </message>
        <message>
            <source>Geschwindigkeit</source>
            <translation>Vitesse</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Speed</source>
            <translation>Vitesse de lecture</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Defaults</source>
            <translation>Revenir aux réglages par défaut</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>tooltip Sequence Player Window Close</source>
            <translation>Fermer le lecteur de séquence</translation>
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
            <translation>Taille</translation>
        </message>
        <message>
            <source>Selektierter Bereich</source>
            <translation>Zone sélectionnée</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Finaliser</translation>
        </message>
        <message>
            <source>Korrektureinheiten</source>
            <translation>Corrections</translation>
        </message>
        <message>
            <source>Alle Korrekturen löschen</source>
            <translation>Supprimer toutes les corrections</translation>
        </message>
        <message>
            <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
            <translation>Voulez-vous vraiment supprimer toutes les corrections ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Korrektur löschen</source>
            <translation>Supprimer la correction</translation>
        </message>
        <message>
            <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
            <translation>Voulez-vous vraiment supprimer la correction sélectionnée ?</translation>
        </message>
        <message>
            <source>Stencil Painter</source>
            <translation>Correction des rayures et poussières du capteur</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Zoom</source>
            <translation>Agrandir la vue ; les corrections peuvent être placées dès que la vue est assez grande.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Variation</source>
            <translation>Afficher la variation locale de l'image : les zones mal fondues ressortent.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Variation Intensity</source>
            <translation>Intensité de la vue des variations.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Active</source>
            <translation>Afficher l'image avec ou sans les corrections.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Show Sources</source>
            <translation>Afficher d'où chaque correction prend sa source.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Recalc All</source>
            <translation>Rechercher à nouveau la meilleure source de chaque correction à source automatique.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete All</source>
            <translation>Supprimer toutes les corrections.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil</source>
            <translation>Placer une nouvelle correction au prochain clic dans l'image.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window New Stencil Size</source>
            <translation>Taille de la prochaine correction.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Stencil Size</source>
            <translation>Taille de la correction sélectionnée.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Best Match</source>
            <translation>Laisser le programme rechercher la source de la correction sélectionnée.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Delete</source>
            <translation>Supprimer la correction sélectionnée.</translation>
        </message>
        <message>
            <source>tooltip Stencil Window Finish</source>
            <translation>Fermer la fenêtre ; les corrections sont appliquées au résultat.</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_InfoAera</name>
        <message>
            <source>Gezoomtes Bild</source>
            <translation>Image zoomée</translation>
        </message>
        <message>
            <source>Originales Bild</source>
            <translation>Image d'origine</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_PageControls</name>
        <message>
            <source>Verwerfen</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>Speichern</source>
            <translation>Enregistrer</translation>
        </message>
    </context>
    <context>
        <name>CSuRe_TopControls</name>
        <message>
            <source>Geteilt: Zoom links</source>
            <translation>Partagé : zoom à gauche</translation>
        </message>
        <message>
            <source>Geteilt: Zoom rechts</source>
            <translation>Partagé : zoom à droite</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom links</source>
            <translation>Côte à côte : zoom à gauche</translation>
        </message>
        <message>
            <source>Nebeneinander: Zoom rechts</source>
            <translation>Côte à côte : zoom à droite</translation>
        </message>
        <message>
            <source>Weich</source>
            <translation>Doux</translation>
        </message>
        <message>
            <source>Übersicht</source>
            <translation>Vue d'ensemble</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Loupe</translation>
        </message>
        <message>
            <source>Am Zeiger</source>
            <translation>Au pointeur</translation>
        </message>
        <message>
            <source>Neben dem Zeiger</source>
            <translation>À côté du pointeur</translation>
        </message>
    </context>
    <context>
        <name>CTextureSelector</name>
        <message>
            <source>Texture Selector</source>
            <translation>Choisir une texture</translation>
        </message>
    </context>
    <context>
        <name>HDRAboutWindow</name>
        <message>
            <source>Über Keenframe</source>
            <translation>À propos de Keenframe</translation>
        </message>
        <message>
            <source>keenframe About copyright text &amp; links</source>
            <translation>Keenframe accentue et finalise les photographies.&lt;br&gt;&amp;copy; Les développeurs de Keenframe.</translation>
        </message>
        <message>
            <source>About Groupbox Version</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>About Groupbox Credits</source>
            <translation>Remerciements</translation>
        </message>
        <message>
            <source>About credits Liste</source>
            <translation>Qt, FreeImage, PoCL, GoogleTest et le jeu d'icônes Silk de Mark James.</translation>
        </message>
        <message>
            <source>About Groupbox License</source>
            <translation>Licence</translation>
        </message>
        <message>
            <source>About License Liste</source>
            <translation>Keenframe est gratuit. Les bibliothèques incluses gardent leurs propres licences.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>About verlassen</source>
            <translation>Fermer cette fenêtre</translation>
        </message>
    </context>
    <context>
        <name>HDRAlgorithmBrowser</name>
        <message>
            <source>Varianten-Browser</source>
            <translation>Navigateur de variantes</translation>
        </message>
        <message>
            <source>Browser schließen</source>
            <translation>Fermer le navigateur</translation>
        </message>
        <message>
            <source>tooltip VariantenBrowser schließen</source>
            <translation>Fermer le navigateur sans choisir de variante</translation>
        </message>
    </context>
    <context>
        <name>HDRApplication</name>
        <message>
            <source>Betriebssystem</source>
            <translation>Système d'exploitation</translation>
        </message>
        <message>
            <source>Client Version</source>
            <translation>Version du client</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
            <translation>Une grave erreur de mémoire s'est produite</translation>
        </message>
        <message>
            <source>Ein schwerwiegender Fehler ist aufgetreten</source>
            <translation>Une grave erreur s'est produite</translation>
        </message>
        <message>
            <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
            <translation>Un fichier de projet a été enregistré : ce projet sera chargé automatiquement au prochain démarrage normal du programme.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Keenframe läuft bereits, reagiert aber nicht.</source>
            <translation>Keenframe est déjà ouvert, mais ne répond pas.</translation>
        </message>
        <message>
            <source>Diese Dateien wurden nicht geöffnet:</source>
            <translation>Ces fichiers n'ont pas été ouverts :</translation>
        </message>
        <message>
            <source>Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und öffnen Sie die Dateien dann erneut.</source>
            <translation>Veuillez attendre que Keenframe réponde à nouveau, ou fermez-le, puis ouvrez à nouveau les fichiers.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchExposureWidget</name>
        <message>
            <source>Als Projekt öffnen</source>
            <translation>Ouvrir comme projet</translation>
        </message>
        <message>
            <source>Bild ausschneiden</source>
            <translation>Couper l'image</translation>
        </message>
        <message>
            <source>Bild deaktivieren</source>
            <translation>Désactiver l'image</translation>
        </message>
        <message>
            <source>Bild einfügen</source>
            <translation>Coller l'image</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Retirer l'image</translation>
        </message>
        <message>
            <source>Bild in neue Reihe verschieben</source>
            <translation>Déplacer l'image dans une nouvelle série</translation>
        </message>
        <message>
            <source>Belichtungsreihe konnte nicht geladen werden.</source>
            <translation>L'image n'a pas pu être chargée.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Préparation de l'image</translation>
        </message>
        <message>
            <source>Post Processing</source>
            <translation>Post-traitement</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe Browser</source>
            <translation>Une image trouvée dans le dossier. Double-cliquez sur son aperçu pour l'ouvrir.</translation>
        </message>
        <message>
            <source>gefundene Belichtungsreihe keenframe</source>
            <translation>Une image trouvée dans le dossier. Seules les images cochées sont traitées.</translation>
        </message>
    </context>
    <context>
        <name>HDRBatchWindow</name>
        <message>
            <source>2-Bilder Gruppierung</source>
            <translation>Groupes de 2 images</translation>
        </message>
        <message>
            <source>3-Bilder Gruppierung</source>
            <translation>Groupes de 3 images</translation>
        </message>
        <message>
            <source>4-Bilder Gruppierung</source>
            <translation>Groupes de 4 images</translation>
        </message>
        <message>
            <source>5-Bilder Gruppierung</source>
            <translation>Groupes de 5 images</translation>
        </message>
        <message>
            <source>6-Bilder Gruppierung</source>
            <translation>Groupes de 6 images</translation>
        </message>
        <message>
            <source>7-Bilder Gruppierung</source>
            <translation>Groupes de 7 images</translation>
        </message>
        <message>
            <source>8-Bilder Gruppierung</source>
            <translation>Groupes de 8 images</translation>
        </message>
        <message>
            <source>9-Bilder Gruppierung</source>
            <translation>Groupes de 9 images</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Mode panorama 360°</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Ausgabedaten</source>
            <translation>Sortie</translation>
        </message>
        <message>
            <source>Automatische Zuordnung</source>
            <translation>Regroupement automatique</translation>
        </message>
        <message>
            <source>Batch Dateisortierung wurde aktiviert.</source>
            <translation>Le tri des fichiers sur le disque est activé : les fichiers sources sont copiés sous de nouveaux noms au lieu d'être traités.</translation>
        </message>
        <message>
            <source>Batch Einzelbildbereich</source>
            <translation>Les images trouvées dans le dossier source. Les images cochées sont traitées ; clic droit sur une image pour plus d'options.</translation>
        </message>
        <message>
            <source>Batch HDR Preset</source>
            <translation>L'opérateur avec lequel chaque image est calculée</translation>
        </message>
        <message>
            <source>Batch PostProcessing Preset</source>
            <translation>Le préréglage avec lequel chaque image est finalisée</translation>
        </message>
        <message>
            <source>Batchbutton Beenden</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Bilddaten-Browser</source>
            <translation>Navigateur d'images</translation>
        </message>
        <message>
            <source>Bilder anpassen oder Berechnung starten</source>
            <translation>Ajuster les images ou lancer le traitement</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Images</translation>
        </message>
        <message>
            <source>Bildersuche abgeschlossen</source>
            <translation>Recherche d'images terminée</translation>
        </message>
        <message>
            <source>Bildschärfe:</source>
            <translation>Netteté :</translation>
        </message>
        <message>
            <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
            <translation>Veuillez choisir un dossier source et un dossier cible valides...</translation>
        </message>
        <message>
            <source>Browser beenden</source>
            <translation>Fermer le navigateur d'images</translation>
        </message>
        <message>
            <source>Checkbox rekursiv</source>
            <translation>Chercher aussi les images dans tous les sous-dossiers du dossier source</translation>
        </message>
        <message>
            <source>Dateien auf Festplatte umsortieren</source>
            <translation>Trier les fichiers sur le disque</translation>
        </message>
        <message>
            <source>Dateifilter</source>
            <translation>Filtre de fichiers</translation>
        </message>
        <message>
            <source>Dateityp:</source>
            <translation>Type de fichier :</translation>
        </message>
        <message>
            <source>Der Quellordner enthält keine Bilddateien.</source>
            <translation>Le dossier source ne contient aucune image.</translation>
        </message>
        <message>
            <source>Der Quellordner wird nach Dateien durchsucht.</source>
            <translation>Recherche de fichiers dans le dossier source.</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Images seules</translation>
        </message>
        <message>
            <source>HDR Vorbereitung sharpen:</source>
            <translation>Préparation de l'image :</translation>
        </message>
        <message>
            <source>HDR-Formate</source>
            <translation>Formats HDR</translation>
        </message>
        <message>
            <source>HDRBatchWindow Infotext sharpen</source>
            <translation>&lt;b&gt;Traitement par lots&lt;/b&gt;&lt;br/&gt;Choisissez un dossier source : chaque image qu'il contient est listée avec un aperçu du résultat. Choisissez l'accentuation et un dossier cible, puis appuyez sur Démarrer : chaque image cochée est accentuée et enregistrée dans le dossier cible. Un fichier existant n'est jamais écrasé ; le nouveau fichier reçoit un numéro.</translation>
        </message>
        <message>
            <source>HDRBatchWindowBrowser Infotext sharpen</source>
            <translation>&lt;b&gt;Navigateur d'images&lt;/b&gt;&lt;br/&gt;Choisissez un dossier : chaque image qu'il contient est listée avec un aperçu. Double-cliquez sur un aperçu, ou faites un clic droit et choisissez « Ouvrir comme projet », pour ouvrir cette image.</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Kamera RAW</source>
            <translation>RAW d'appareil photo</translation>
        </message>
        <message>
            <source>Namensmaske:</source>
            <translation>Masque de nom :</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Order wird nach Bildmaterial durchsucht...</source>
            <translation>Recherche d'images dans le dossier...</translation>
        </message>
        <message>
            <source>Originaldateien löschen</source>
            <translation>Supprimer les fichiers d'origine</translation>
        </message>
        <message>
            <source>PP Voreinstellung Sharpen:</source>
            <translation>Préréglage de finition :</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>Previews der gefundenen Bilder werden erzeugt...</source>
            <translation>Calcul des aperçus des images trouvées...</translation>
        </message>
        <message>
            <source>Progress Stapelverarbeitung starten</source>
            <translation>Démarrage du traitement par lots</translation>
        </message>
        <message>
            <source>Quelldaten</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>Quellordner:</source>
            <translation>Dossier source :</translation>
        </message>
        <message>
            <source>Quellpfad auswählen</source>
            <translation>Choisir le dossier source</translation>
        </message>
        <message>
            <source>Speicherformat wählen</source>
            <translation>Choisir le format de fichier des résultats</translation>
        </message>
        <message>
            <source>Stapelverarbeitung abbrechen</source>
            <translation>Fermer le traitement par lots</translation>
        </message>
        <message>
            <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
            <translation>Rétablir les valeurs par défaut du traitement par lots</translation>
        </message>
        <message>
            <source>Stapelverarbeitung starten</source>
            <translation>Démarrer le traitement par lots</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Traitement par lots</translation>
        </message>
        <message>
            <source>Starten</source>
            <translation>Démarrer</translation>
        </message>
        <message>
            <source>Textfilter:</source>
            <translation>Filtre texte :</translation>
        </message>
        <message>
            <source>Tif</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>Tooltip Ausgabepfad auswählen</source>
            <translation>Choisir le dossier cible</translation>
        </message>
        <message>
            <source>Tooltip HDR Vorbereiten sharpen</source>
            <translation>Ouvrir le développement RAW pour préparer les images</translation>
        </message>
        <message>
            <source>Tooltip Quellpfad auswählen</source>
            <translation>Choisir le dossier source</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Default Button</source>
            <translation>Utiliser le masque de nom standard</translation>
        </message>
        <message>
            <source>Tooltip RenameMask Reset Button</source>
            <translation>Vider le masque de nom</translation>
        </message>
        <message>
            <source>Tooltip Textfilter zurücksetzen</source>
            <translation>Effacer le filtre texte</translation>
        </message>
        <message>
            <source>Unterverzeichnis pro Sequenz anlegen</source>
            <translation>Créer un sous-dossier par série</translation>
        </message>
        <message>
            <source>Unterverzeichnisse einbeziehen</source>
            <translation>Inclure les sous-dossiers</translation>
        </message>
        <message>
            <source>Verarbeitung</source>
            <translation>Traitement</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Avertissement</translation>
        </message>
        <message>
            <source>Wird abgebrochen</source>
            <translation>Annulation en cours</translation>
        </message>
        <message>
            <source>Zielformat:</source>
            <translation>Format cible :</translation>
        </message>
        <message>
            <source>Zielordner:</source>
            <translation>Dossier cible :</translation>
        </message>
        <message>
            <source>Zielpfad auswählen</source>
            <translation>Choisir le dossier cible</translation>
        </message>
        <message>
            <source>Zuordnung:</source>
            <translation>Regroupement :</translation>
        </message>
        <message>
            <source>Zuordnungsverfahren wählen</source>
            <translation>Choisir comment les images sont regroupées en séries</translation>
        </message>
        <message>
            <source>alle Bilder</source>
            <translation>Toutes les images</translation>
        </message>
        <message>
            <source>automatische Bildoptimierung</source>
            <translation>Optimisation automatique des images</translation>
        </message>
        <message>
            <source>starte...</source>
            <translation>démarrage...</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Traiter les images comme des panoramas à 360° dont les bords gauche et droit se rejoignent</translation>
        </message>
        <message>
            <source>tooltip Dateien auf Festplatte umsortieren</source>
            <translation>Copier les fichiers sources sous de nouveaux noms issus du masque au lieu de les traiter</translation>
        </message>
        <message>
            <source>tooltip Dateiextension Filter wählen</source>
            <translation>Choisir quels types de fichiers image sont listés</translation>
        </message>
        <message>
            <source>tooltip Namensmaske LineEdit</source>
            <translation>Les nouveaux noms de fichier : chaque suite de # devient un numéro (série, puis image)</translation>
        </message>
        <message>
            <source>tooltip Originaldateien löschen</source>
            <translation>Supprimer chaque fichier source une fois sa copie faite</translation>
        </message>
        <message>
            <source>tooltip Textfilter eingeben</source>
            <translation>Lister seulement les fichiers dont le nom contient ce texte</translation>
        </message>
        <message>
            <source>tooltip Unterverzeichnis anlegen</source>
            <translation>Placer les fichiers de chaque série dans leur propre sous-dossier</translation>
        </message>
        <message>
            <source>tooltip automatische Bildoptimierung</source>
            <translation>Optimiser automatiquement chaque image</translation>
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
            <translation>seconde</translation>
        </message>
        <message>
            <source>Sekunden</source>
            <translation>secondes</translation>
        </message>
        <message>
            <source>Speichere</source>
            <translation>Enregistrement</translation>
        </message>
        <message>
            <source>Zu wenig Arbeitsspeicher</source>
            <translation>Mémoire insuffisante</translation>
        </message>
        <message>
            <source>abgeschlossen</source>
            <translation>terminé</translation>
        </message>
        <message>
            <source>geschätze Restzeit</source>
            <translation>temps restant estimé</translation>
        </message>
    </context>
    <context>
        <name>HDRBenchmarkWindow</name>
        <message>
            <source>Benchmark Exit</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Benchmark Window Title</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>tooltip BenchnarkWindow verlassen</source>
            <translation>Fermer le benchmark</translation>
        </message>
    </context>
    <context>
        <name>HDRExifDockwidget</name>
        <message>
            <source>GPS auf Google Maps öffnen</source>
            <translation>Afficher la position GPS sur une carte</translation>
        </message>
        <message>
            <source>tooltip GPS auf Google Maps öffnen</source>
            <translation>Ouvre une carte web à l'endroit où la photo a été prise</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureDockWidget</name>
        <message>
            <source>HDR WeightPresets</source>
            <translation>Préréglages de pondération</translation>
        </message>
        <message>
            <source>tooltip HDRWeightPreset Groupbox</source>
            <translation>Pondération des expositions de la série les unes par rapport aux autres</translation>
        </message>
        <message>
            <source>HDR WeightPreset custom</source>
            <translation>Personnalisé</translation>
        </message>
        <message>
            <source>HDR WeightPreset equal</source>
            <translation>Égale</translation>
        </message>
        <message>
            <source>HDR WeightPreset Luminance</source>
            <translation>Selon la luminosité</translation>
        </message>
        <message>
            <source>HDR WeightPreset Congruence</source>
            <translation>Selon la concordance avec l'image maître</translation>
        </message>
        <message>
            <source>HDR WeightPreset LuminanceCongruence</source>
            <translation>Selon la luminosité et la concordance</translation>
        </message>
        <message>
            <source>tooltip Belichtungsreihenbild an/aus</source>
            <translation>Cochez le titre pour utiliser cette image dans le résultat ; décochez-le pour l'exclure</translation>
        </message>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Série d'expositions</translation>
        </message>
        <message numerus="yes">
            <source>Belichtungsreihe mit %n Bild(ern)</source>
            <translation>
                <numerusform>Série d'expositions de %n image</numerusform>
                <numerusform>Série d'expositions de %n images</numerusform>
            </translation>
        </message>
        <message>
            <source>HDRExposureDockWidget keenframe</source>
            <translation>&lt;h3&gt;Série d'expositions&lt;/h3&gt;&lt;p&gt;L'image de votre série avec son &lt;b&gt;image couleur&lt;/b&gt; et sa &lt;b&gt;carte de pondération&lt;/b&gt;. Cliquez sur une vignette pour la voir dans l'aperçu ; cliquez à nouveau pour voir le résultat.&lt;/p&gt;&lt;p&gt;Décochez le titre pour exclure l'image, réglez son &lt;b&gt;poids global&lt;/b&gt; ou changez la &lt;b&gt;valeur d'exposition&lt;/b&gt; d'une exposition synthétique. Le bouton à côté retire une image qui n'est pas l'image maître.&lt;/p&gt;</translation>
        </message>
    </context>
    <context>
        <name>HDRExposureGroupBox</name>
        <message>
            <source>tooltip Belichtungsreihenbild</source>
            <translation>Afficher cette image dans l'aperçu ; cliquez à nouveau pour voir le résultat</translation>
        </message>
        <message>
            <source>tooltip Gewichtungsbild</source>
            <translation>Afficher la carte de pondération de cette image dans l'aperçu : les zones claires comptent davantage</translation>
        </message>
        <message>
            <source>Master</source>
            <translation>Maître</translation>
        </message>
        <message>
            <source>Synthetisch</source>
            <translation>Synthétique</translation>
        </message>
        <message>
            <source>tooltip Synthetisch checkbox</source>
            <translation>Une exposition synthétique est calculée à partir de l'image maître avec sa propre valeur d'exposition</translation>
        </message>
        <message>
            <source>Bild entfernen</source>
            <translation>Retirer l'image</translation>
        </message>
        <message>
            <source>Globales Gewicht</source>
            <translation>Poids global</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>tooltip Global weight slider</source>
            <translation>Poids de cette image dans le résultat</translation>
        </message>
        <message>
            <source>Belichtungswert</source>
            <translation>Valeur d'exposition</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>sombre</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>clair</translation>
        </message>
        <message>
            <source>tooltip EV slider</source>
            <translation>Assombrit ou éclaircit l'image avant la fusion</translation>
        </message>
    </context>
    <context>
        <name>HDRGradientWindow</name>
        <message>
            <source>Select a Gradient Preset</source>
            <translation>Choisir un préréglage de dégradé</translation>
        </message>
        <message>
            <source>Tooltip GradientButtonPreset auswählen</source>
            <translation>Choisir ce préréglage de dégradé</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Fenster schließen</source>
            <translation>Fermer la fenêtre</translation>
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
            <translation>Afficher la répartition de la luminance</translation>
        </message>
        <message>
            <source>R</source>
            <translation>R</translation>
        </message>
        <message>
            <source>tooltip Histogramm Rotanteil</source>
            <translation>Afficher le canal rouge</translation>
        </message>
        <message>
            <source>G</source>
            <translation>V</translation>
        </message>
        <message>
            <source>tooltip Histogramm Grünanteil</source>
            <translation>Afficher le canal vert</translation>
        </message>
        <message>
            <source>B</source>
            <translation>B</translation>
        </message>
        <message>
            <source>tooltip Histogramm Blauanteil</source>
            <translation>Afficher le canal bleu</translation>
        </message>
        <message>
            <source>kumulativ</source>
            <translation>cumulé</translation>
        </message>
        <message>
            <source>tooltip Histogramm kumulativ</source>
            <translation>Afficher la courbe cumulée au lieu de la répartition</translation>
        </message>
    </context>
    <context>
        <name>HDRHistoryView</name>
        <message>
            <source>History Viewer</source>
            <translation>Historique</translation>
        </message>
        <message>
            <source>Bilder</source>
            <translation>Images</translation>
        </message>
        <message>
            <source>tooltip Histoyview ImageButton</source>
            <translation>Affiche les images chargées auparavant.</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Projets</translation>
        </message>
        <message>
            <source>tooltip Histoyview ProjectButton</source>
            <translation>Affiche les projets enregistrés auparavant.</translation>
        </message>
        <message>
            <source>Tooltip History Daysback</source>
            <translation>Affiche uniquement les entrées de cette période.</translation>
        </message>
        <message>
            <source>heute</source>
            <translation>aujourd'hui</translation>
        </message>
        <message>
            <source>1 Woche</source>
            <translation>1 semaine</translation>
        </message>
        <message>
            <source>1 Monat</source>
            <translation>1 mois</translation>
        </message>
        <message>
            <source>3 Monate</source>
            <translation>3 mois</translation>
        </message>
        <message>
            <source>1 Jahr</source>
            <translation>1 an</translation>
        </message>
        <message>
            <source>alle</source>
            <translation>tout</translation>
        </message>
        <message>
            <source>Verlauf löschen</source>
            <translation>Effacer l'historique</translation>
        </message>
        <message>
            <source>tooltip History löschen</source>
            <translation>Supprime toutes les entrées de l'historique.</translation>
        </message>
        <message>
            <source>Automatisch</source>
            <translation>Automatique</translation>
        </message>
        <message>
            <source>tooltip History automatisch</source>
            <translation>Fait défiler seule la rangée d'images à travers l'historique.</translation>
        </message>
        <message>
            <source>History Exit</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>tooltip Historyview verlassen</source>
            <translation>Ferme l'historique sans ouvrir d'entrée.</translation>
        </message>
        <message>
            <source>keine Einträge gefunden</source>
            <translation>aucune entrée trouvée</translation>
        </message>
        <message>
            <source>Eintrag</source>
            <translation>Entrée</translation>
        </message>
        <message>
            <source>Auflösung</source>
            <translation>Résolution</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>mégapixels</translation>
        </message>
        <message>
            <source>Kameradaten</source>
            <translation>Appareil</translation>
        </message>
        <message>
            <source>Hinzugefügt</source>
            <translation>Ajouté</translation>
        </message>
        <message>
            <source>Verlauf löschen?</source>
            <translation>Effacer l'historique ?</translation>
        </message>
        <message>
            <source>Wollen Sie alle Einträge des Verlaufs endgültig löschen?</source>
            <translation>Voulez-vous supprimer définitivement toutes les entrées de l'historique ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
    </context>
    <context>
        <name>HDRImagePreview</name>
        <message>
            <source>Vorschaumodus an/aus</source>
            <translation>Mode aperçu : travailler sur une image réduite pour un retour rapide</translation>
        </message>
        <message>
            <source>Tooltip DisplayQuality</source>
            <translation>Qualité d'affichage : mise à l'échelle lissée à l'écran (plus lent en zoom)</translation>
        </message>
        <message>
            <source>Grenzpixel anzeigen</source>
            <translation>Afficher les pixels écrêtés</translation>
        </message>
        <message>
            <source>Originalgröße</source>
            <translation>Taille réelle (100 %)</translation>
        </message>
        <message>
            <source>Zoomfaktor</source>
            <translation>Zoom</translation>
        </message>
        <message>
            <source>kleiner</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>größer</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>passende Größe</source>
            <translation>Ajuster à l'écran</translation>
        </message>
        <message>
            <source>Zusatzfunktionen ein-/ausblenden</source>
            <translation>Afficher ou masquer les fonctions supplémentaires</translation>
        </message>
        <message>
            <source>Belichtungsreihe zuschneiden</source>
            <translation>Recadrer l'image</translation>
        </message>
        <message>
            <source>horizontal spiegeln COLOR SILVER</source>
            <translation>Miroir horizontal</translation>
        </message>
        <message>
            <source>vertikal spiegeln COLOR SILVER</source>
            <translation>Retourner verticalement</translation>
        </message>
        <message>
            <source>90 Grad nach links drehen COLOR SILVER</source>
            <translation>Rotation de 90° à gauche</translation>
        </message>
        <message>
            <source>90 Grad nach rechts drehen COLOR SILVER</source>
            <translation>Rotation de 90° à droite</translation>
        </message>
        <message>
            <source>Abkürzung Megapixel</source>
            <translation>Mpx</translation>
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
            <translation>Calcul interrompu : l'image montre encore l'état précédent.</translation>
        </message>
    </context>
    <context>
        <name>HDRInfoDialog</name>
        <message>
            <source>Informationen</source>
            <translation>Informations</translation>
        </message>
    </context>
    <context>
        <name>HDRMainWindow</name>
        <message>
            <source>Belichtungsreihe</source>
            <translation>Série d'expositions</translation>
        </message>
        <message>
            <source>MyImage</source>
            <translation>MonImage</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern</source>
            <translation>Enregistrer l'image finale</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen für SendTo?</source>
            <translation>Mode aperçu ! Recalculer pour l'envoi ?</translation>
        </message>
        <message>
            <source>Preview-Modus! Neu berechnen?</source>
            <translation>Mode aperçu ! Recalculer ?</translation>
        </message>
        <message>
            <source>Speichern wird vorbereitet.</source>
            <translation>Préparation de l'enregistrement.</translation>
        </message>
        <message>
            <source>Timeline Window</source>
            <translation>Chronologie</translation>
        </message>
        <message>
            <source>Undo-Speicherplatz</source>
            <translation>Espace pour l'annulation</translation>
        </message>
        <message>
            <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
            <translation>Il reste peu d'espace pour d'autres points d'annulation. Voulez-vous que les points d'annulation soient nettoyés automatiquement ?</translation>
        </message>
        <message>
            <source>Keenframe Start</source>
            <translation>&lt;html&gt;&lt;body style="text-align:center"&gt;&lt;img src="startup.png"/&gt;&lt;h2&gt;Bienvenue dans Keenframe&lt;/h2&gt;&lt;p&gt;Ouvrez une photo avec &lt;b&gt;Fichier &amp;gt; Charger une image&lt;/b&gt; ou déposez-la sur cette fenêtre.&lt;/p&gt;&lt;p&gt;Accentuez, débruitez et finalisez-la en mode expert, puis enregistrez le résultat ou envoyez-le à un autre programme.&lt;/p&gt;&lt;p&gt;&lt;a href="CODE_HOMEPAGEURL"&gt;Keenframe sur le web&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Alle Dateien</source>
            <translation>Tous les fichiers</translation>
        </message>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Fichier de projet Keenframe</translation>
        </message>
        <message>
            <source>Automatisch gespeichertes Projekt</source>
            <translation>Projet enregistré automatiquement</translation>
        </message>
        <message>
            <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
            <translation>Un projet enregistré automatiquement a été trouvé. Voulez-vous le charger ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>64-Bit</source>
            <translation>64 bits</translation>
        </message>
        <message>
            <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
            <translation>La taille de l'image ne peut pas être modifiée en mode plug-in de filtre.</translation>
        </message>
        <message>
            <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
            <translation>Aucune nouvelle image ne peut être chargée en mode plug-in de filtre.</translation>
        </message>
        <message>
            <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
            <translation>Le traitement par lots ne peut pas démarrer en mode plug-in de filtre.</translation>
        </message>
        <message>
            <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
            <translation>Les navigateurs d'images sont indisponibles en mode plug-in de filtre.</translation>
        </message>
        <message>
            <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
            <translation>Les images du plug-in de filtre ne peuvent pas être chargées en mode autonome. Veuillez fermer le programme autonome.</translation>
        </message>
        <message>
            <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
            <translation>En mode plug-in de filtre, les images ne peuvent être renvoyées qu'au plug-in de filtre.</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Informations</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Startseite</source>
            <translation>Page d'accueil</translation>
        </message>
        <message>
            <source>Projekt öffnen...</source>
            <translation>Ouvrir un projet...</translation>
        </message>
        <message>
            <source>Beispiel laden</source>
            <translation>Charger un exemple</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Enregistrer le projet</translation>
        </message>
        <message>
            <source>Projekt speichern unter...</source>
            <translation>Enregistrer le projet sous...</translation>
        </message>
        <message>
            <source>Keenframe Einzelbild laden...</source>
            <translation>Charger une image...</translation>
        </message>
        <message>
            <source>Bilddaten-Browser...</source>
            <translation>Navigateur d'images...</translation>
        </message>
        <message>
            <source>Verlauf anzeigen...</source>
            <translation>Afficher l'historique...</translation>
        </message>
        <message>
            <source>Ergebnisbild speichern...</source>
            <translation>Enregistrer l'image finale...</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken...</source>
            <translation>Imprimer l'image finale...</translation>
        </message>
        <message>
            <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.</source>
            <translation>Envoie l'image actuelle à l'application choisie de la gamme « Lumora ».</translation>
        </message>
        <message>
            <source>Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.</source>
            <translation>Choisissez une application de la gamme « Lumora » à laquelle envoyer l'image.</translation>
        </message>
        <message>
            <source>Ergebnisbild extern öffnen</source>
            <translation>Ouvrir l'image finale en externe</translation>
        </message>
        <message>
            <source>Undopunkt setzen</source>
            <translation>Créer un point d'annulation</translation>
        </message>
        <message>
            <source>Undopunkt holen</source>
            <translation>Restaurer un point d'annulation</translation>
        </message>
        <message>
            <source>Timeline</source>
            <translation>Chronologie</translation>
        </message>
        <message>
            <source>Bildsequenz Player</source>
            <translation>Lecteur de séquence d'images</translation>
        </message>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visionneuse panoramique</translation>
        </message>
        <message>
            <source>Compare Window</source>
            <translation>Fenêtre de comparaison</translation>
        </message>
        <message>
            <source>Beenden</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping/post-traitement</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe...</source>
            <translation>Développement RAW Keenframe...</translation>
        </message>
        <message>
            <source>Fenster zurücksetzen</source>
            <translation>Réinitialiser les fenêtres</translation>
        </message>
        <message>
            <source>Einstellungen...</source>
            <translation>Paramètres...</translation>
        </message>
        <message>
            <source>Keenframe Homepage</source>
            <translation>Site web de Keenframe</translation>
        </message>
        <message>
            <source>Keenframe updatePage</source>
            <translation>Mises à jour de Keenframe</translation>
        </message>
        <message>
            <source>Statistik</source>
            <translation>Statistiques</translation>
        </message>
        <message>
            <source>Benchmark</source>
            <translation>Benchmark</translation>
        </message>
        <message>
            <source>Über Keenframe...</source>
            <translation>À propos de Keenframe...</translation>
        </message>
        <message>
            <source>Shortcut Window...</source>
            <translation>Raccourcis clavier...</translation>
        </message>
        <message>
            <source>Rawformat Window...</source>
            <translation>Formats RAW...</translation>
        </message>
        <message>
            <source>Informationsfenster</source>
            <translation>Fenêtre d'informations</translation>
        </message>
        <message>
            <source>Exif</source>
            <translation>EXIF</translation>
        </message>
        <message>
            <source>Histogramm</source>
            <translation>Histogramme</translation>
        </message>
        <message>
            <source>Interface ein/ausblenden</source>
            <translation>Afficher/masquer l'interface</translation>
        </message>
        <message>
            <source>StyleSheet %1</source>
            <translation>Style %1</translation>
        </message>
        <message>
            <source>StyleSheet free</source>
            <translation>Style personnalisé</translation>
        </message>
        <message>
            <source>Fontsize %1</source>
            <translation>Taille de police %1</translation>
        </message>
        <message>
            <source>Addon importieren</source>
            <translation>Importer une extension</translation>
        </message>
        <message>
            <source>Addon entfernen</source>
            <translation>Supprimer une extension</translation>
        </message>
        <message>
            <source>Addon Informationen</source>
            <translation>Informations sur l'extension</translation>
        </message>
        <message>
            <source>Datei</source>
            <translation>Fichier</translation>
        </message>
        <message>
            <source>Projekte...</source>
            <translation>Projets...</translation>
        </message>
        <message>
            <source>Bearbeiten</source>
            <translation>Édition</translation>
        </message>
        <message>
            <source>Ansicht</source>
            <translation>Affichage</translation>
        </message>
        <message>
            <source>Styles...</source>
            <translation>Styles...</translation>
        </message>
        <message>
            <source>Fontsize...</source>
            <translation>Taille de police...</translation>
        </message>
        <message>
            <source>Extras</source>
            <translation>Outils</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Aide</translation>
        </message>
        <message>
            <source>Addons</source>
            <translation>Extensions</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Ambient</source>
            <translation>Couleur du cadre : ambiante</translation>
        </message>
        <message>
            <source>Rahmenfarbe: Graukarte</source>
            <translation>Couleur du cadre : carte grise</translation>
        </message>
        <message>
            <source>Werkzeugleiste</source>
            <translation>Barre d'outils</translation>
        </message>
        <message>
            <source>Bildfunktionen</source>
            <translation>Fonctions d'image</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
            <translation>Mémoire insuffisante pour l'enregistrement.</translation>
        </message>
        <message>
            <source>Dateifehler:</source>
            <translation>Erreur de fichier :</translation>
        </message>
        <message>
            <source>konnte nicht erstellt werden</source>
            <translation>n'a pas pu être créé</translation>
        </message>
        <message>
            <source>gespeichert, ohne diese Metadaten:</source>
            <translation>enregistré sans ces métadonnées :</translation>
        </message>
        <message>
            <source>Speichern erfolgreich</source>
            <translation>Enregistrement réussi</translation>
        </message>
        <message>
            <source>Unbekanntes Dateiformat:</source>
            <translation>Format de fichier inconnu :</translation>
        </message>
        <message>
            <source>wird als 8-Bit .tif gespeichert.</source>
            <translation>est enregistré en .tif 8 bits.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .png gespeichert.</source>
            <translation>est enregistré en .png 8 bits.</translation>
        </message>
        <message>
            <source>wird als 8-Bit .jpg gespeichert.</source>
            <translation>est enregistré en .jpg 8 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .tiff gespeichert.</source>
            <translation>est enregistré en .tiff 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .png gespeichert.</source>
            <translation>est enregistré en .png 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .jp2 gespeichert.</source>
            <translation>est enregistré en .jp2 16 bits.</translation>
        </message>
        <message>
            <source>wird als 16-Bit .ppm gespeichert.</source>
            <translation>est enregistré en .ppm 16 bits.</translation>
        </message>
        <message>
            <source>wird als HDR .hdr gespeichert.</source>
            <translation>est enregistré en HDR .hdr.</translation>
        </message>
        <message>
            <source>wird als OpenEXR .exr gespeichert.</source>
            <translation>est enregistré en OpenEXR .exr.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .tif32 gespeichert.</source>
            <translation>est enregistré en .tif32 32 bits.</translation>
        </message>
        <message>
            <source>wird als 32-Bit .pfm gespeichert.</source>
            <translation>est enregistré en .pfm 32 bits.</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
            <translation>Mémoire insuffisante pour recadrer l'image.</translation>
        </message>
        <message>
            <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
            <translation>La zone choisie est plus petite que la taille minimale. Elle sera ajustée</translation>
        </message>
        <message>
            <source>Berechne Post Processing</source>
            <translation>Calcul du post-traitement</translation>
        </message>
        <message>
            <source>Bilddaten werden gespiegelt</source>
            <translation>Mise en miroir de l'image</translation>
        </message>
        <message>
            <source>Bilddaten werden gedreht</source>
            <translation>Rotation de l'image</translation>
        </message>
        <message>
            <source>Ergebnisbild drucken</source>
            <translation>Imprimer l'image finale</translation>
        </message>
        <message>
            <source>Warnung</source>
            <translation>Avertissement</translation>
        </message>
        <message>
            <source>Nicht genug RAM zum Speichern verfügbar.</source>
            <translation>Mémoire vive insuffisante pour l'enregistrement.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Enregistrer la carte de profondeur</translation>
        </message>
        <message>
            <source>Tiefenkarte wird gespeichert</source>
            <translation>Enregistrement de la carte de profondeur</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Enregistrer le masque</translation>
        </message>
        <message>
            <source>Maske wird gespeichert</source>
            <translation>Enregistrement du masque</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Charger une image</translation>
        </message>
        <message>
            <source>Kurvendatei einladen</source>
            <translation>Charger un fichier de courbe</translation>
        </message>
        <message>
            <source>Kuvendatei</source>
            <translation>Fichier de courbe</translation>
        </message>
        <message>
            <source>Kurvendatei speichern</source>
            <translation>Enregistrer le fichier de courbe</translation>
        </message>
        <message>
            <source>Kurvendatei überschreiben?</source>
            <translation>Remplacer le fichier de courbe ?</translation>
        </message>
        <message>
            <source>Exif-Informationen</source>
            <translation>Informations EXIF</translation>
        </message>
        <message>
            <source>HDR-Histogramm</source>
            <translation>Histogramme</translation>
        </message>
        <message>
            <source>Informationen</source>
            <translation>Informations</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher vorhanden.</source>
            <translation>Mémoire insuffisante.</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Préréglages</translation>
        </message>
        <message>
            <source>MyProject</source>
            <translation>MonProjet</translation>
        </message>
        <message>
            <source>Projekt überschreiben?</source>
            <translation>Remplacer le projet ?</translation>
        </message>
        <message>
            <source>Projekt überschreiben nicht nöglich</source>
            <translation>Impossible d'écraser le projet</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht überschrieben werden.</source>
            <translation>Les projets d'exemple ne peuvent pas être écrasés.</translation>
        </message>
        <message>
            <source>Undo-Wiederherstellung</source>
            <translation>Récupération d'annulation</translation>
        </message>
        <message>
            <source>Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>Le fichier de projet %1 existe déjà. Voulez-vous le remplacer ?</translation>
        </message>
        <message>
            <source>Bitte nur eine Datei einladen.</source>
            <translation>Veuillez charger un seul fichier.</translation>
        </message>
        <message>
            <source>keenframe Einzelbild laden</source>
            <translation>Charger une image Keenframe</translation>
        </message>
        <message>
            <source>Bildsequenz laden</source>
            <translation>Charger une séquence d'images</translation>
        </message>
        <message>
            <source>Projekt nicht gespeichert. Speichern?</source>
            <translation>Projet non enregistré. L'enregistrer ?</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Charger un projet</translation>
        </message>
        <message>
            <source>Projektdateien unvollständig.</source>
            <translation>Fichiers du projet incomplets.</translation>
        </message>
        <message>
            <source>Projektdateien sind nicht kompatibel.</source>
            <translation>Fichiers du projet incompatibles.</translation>
        </message>
        <message>
            <source>HDR Algorithmen</source>
            <translation>Algorithmes HDR</translation>
        </message>
        <message>
            <source>Expertenmodus</source>
            <translation>Mode expert</translation>
        </message>
        <message>
            <source>Bilddaten werden zugeschnitten</source>
            <translation>Recadrage de l'image</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen...</source>
            <translation>Créer une série d'expositions...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren...</source>
            <translation>Exporter la série d'expositions...</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Exporter la série d'expositions</translation>
        </message>
        <message>
            <source>Dateien überschreiben?</source>
            <translation>Remplacer les fichiers ?</translation>
        </message>
        <message>
            <source>Folgende Dateien existieren bereits und werden ersetzt:</source>
            <translation>Ces fichiers existent déjà et seront remplacés :</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird erzeugt.</source>
            <translation>Création de la série d'expositions.</translation>
        </message>
        <message>
            <source>Automatisch öffnen</source>
            <translation>Ouvrir automatiquement</translation>
        </message>
        <message>
            <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
            <translation>Ouvrir la nouvelle série d'expositions dans votre éditeur externe ?</translation>
        </message>
        <message>
            <source>Belichtungsreihe wird exportiert.</source>
            <translation>Exportation de la série d'expositions.</translation>
        </message>
        <message>
            <source>Video speichern</source>
            <translation>Enregistrer la vidéo</translation>
        </message>
        <message>
            <source>Video überschreiben?</source>
            <translation>Remplacer la vidéo ?</translation>
        </message>
        <message>
            <source>Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?</source>
            <translation>Le fichier %1 existe déjà. Voulez-vous le remplacer ?</translation>
        </message>
        <message>
            <source>Dieses Addon ist nicht kompatibel zu</source>
            <translation>Cette extension n'est pas compatible avec</translation>
        </message>
        <message>
            <source>Dieses Addon benötigt mindestens die Programmversion</source>
            <translation>Cette extension nécessite au moins la version</translation>
        </message>
        <message>
            <source>Ihre Programmversion ist</source>
            <translation>Votre version du programme est</translation>
        </message>
        <message>
            <source>Addon importiert</source>
            <translation>Extension importée</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich importiert.</source>
            <translation>L'extension a été importée avec succès.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich:</source>
            <translation>REDÉMARRAGE nécessaire :</translation>
        </message>
        <message>
            <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
            <translation>Pour utiliser l'extension, fermez le programme puis relancez-le.</translation>
        </message>
        <message>
            <source>Es konnten keine importierten Addons gefunden werden.</source>
            <translation>Aucune extension importée n'a été trouvée.</translation>
        </message>
        <message>
            <source>Addon</source>
            <translation>Extension</translation>
        </message>
        <message>
            <source>aktiv</source>
            <translation>active</translation>
        </message>
        <message>
            <source>deaktiviert</source>
            <translation>désactivée</translation>
        </message>
        <message>
            <source>erfordert</source>
            <translation>nécessite</translation>
        </message>
        <message>
            <source>veränderte Dateien wurden festgestellt.</source>
            <translation>fichiers modifiés ont été trouvés.</translation>
        </message>
        <message>
            <source>NEUSTART erforderlich</source>
            <translation>REDÉMARRAGE nécessaire</translation>
        </message>
        <message>
            <source>Aktivierung</source>
            <translation>activation</translation>
        </message>
        <message>
            <source>Deaktivierung</source>
            <translation>désactivation</translation>
        </message>
        <message>
            <source>Addon Information</source>
            <translation>Informations sur l'extension</translation>
        </message>
        <message>
            <source>Wollen Sie das Addon wirklich entfernen?</source>
            <translation>Voulez-vous vraiment supprimer l'extension ?</translation>
        </message>
        <message>
            <source>Addon entfernt</source>
            <translation>Extension supprimée</translation>
        </message>
        <message>
            <source>Das Addon wurde erfolgtreich entfernt.</source>
            <translation>L'extension a été supprimée avec succès.</translation>
        </message>
        <message>
            <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
            <translation>Ce changement prendra effet au prochain démarrage du programme.</translation>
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
            <translation>Nouveautés</translation>
        </message>
        <message>
            <source>Update-Information</source>
            <translation>Informations de mise à jour</translation>
        </message>
        <message>
            <source>Eine neue Version ist verfügbar</source>
            <translation>Une nouvelle version est disponible</translation>
        </message>
        <message>
            <source>Zum Download bitte den Link anklicken</source>
            <translation>Cliquez sur le lien pour la télécharger</translation>
        </message>
        <message>
            <source>Export nicht möglich</source>
            <translation>Exportation impossible</translation>
        </message>
        <message>
            <source>Beispielprojekte können nicht exportiert werden.</source>
            <translation>Les projets d'exemple ne peuvent pas être exportés.</translation>
        </message>
        <message>
            <source>Das Filter-Plugin hat keinen Speicherort für das Ergebnisbild angegeben. Das Bild wurde nicht übergeben.</source>
            <translation>Le plug-in de filtre n'a indiqué aucun emplacement pour l'image finale. L'image n'a pas été transmise.</translation>
        </message>
        <message>
            <source>Der Ordner des Originalbildes ist nicht bekannt.</source>
            <translation>Le dossier de l'image d'origine est inconnu.</translation>
        </message>
        <message>
            <source>Der Exportordner %1 kann nicht sicher verwendet werden.</source>
            <translation>Le dossier d'exportation %1 ne peut pas être utilisé sans risque.</translation>
        </message>
        <message>
            <source>Das Ergebnisbild konnte nicht geschrieben werden. Das Filter-Plugin hat noch kein Bild erhalten.</source>
            <translation>L'image finale n'a pas pu être écrite. Le plug-in de filtre n'a encore reçu aucune image.</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Choisir un dossier</translation>
        </message>
        <message>
            <source>Erstellt mit</source>
            <translation>Créé avec</translation>
        </message>
        <message>
            <source>DARKframes auswählen</source>
            <translation>Choisir les DARK frames</translation>
        </message>
        <message>
            <source>FLATframes auswählen</source>
            <translation>Choisir les FLAT frames</translation>
        </message>
        <message>
            <source>LIGHTframes auswählen</source>
            <translation>Choisir les LIGHT frames</translation>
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
            <translation>Enregistrer l'image empilée</translation>
        </message>
        <message>
            <source>Gestapeltes Bild einladen</source>
            <translation>Charger l'image empilée</translation>
        </message>
        <message>
            <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
            <translation>Voulez-vous charger l'image empilée résultante ?</translation>
        </message>
        <message>
            <source>ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht überschrieben</source>
            <translation>est un lien symbolique ou pas un fichier ordinaire et n'est pas écrasé</translation>
        </message>
        <message>
            <source>Stapelverarbeitung...</source>
            <translation>Traitement par lots...</translation>
        </message>
        <message>
            <source>Stapelverarbeitung 32-Bit...</source>
            <translation>Traitement par lots 32 bits...</translation>
        </message>
        <message>
            <source>RAW-Anpassung...</source>
            <translation>Réglages RAW...</translation>
        </message>
        <message>
            <source>Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:</source>
            <translation>Le fichier de transmission est illisible ou ne désigne aucune image :</translation>
        </message>
        <message>
            <source>Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann nicht geladen werden.</source>
            <translation>Le fichier de projet n'indique aucun codage valide de ses données d'image (SaveMode) et ne peut pas être chargé.</translation>
        </message>
        <message>
            <source>Bild überschreiben?</source>
            <translation>Remplacer l'image ?</translation>
        </message>
        <message>
            <source>Webseite öffnen</source>
            <translation>Ouvrir la page web</translation>
        </message>
        <message>
            <source>Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser eingerichtet?</source>
            <translation>La page %1 n'a pas pu être ouverte. Un navigateur web est-il configuré ?</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
            <translation>Mémoire insuffisante pour l'image empilée</translation>
        </message>
        <message>
            <source>Nicht genug Speicher für die Bildverrechnung</source>
            <translation>Mémoire insuffisante pour combiner les images</translation>
        </message>
        <message>
            <source>fehlt im Addon-Paket</source>
            <translation>absent du paquet de l'extension</translation>
        </message>
        <message>
            <source>keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)</source>
            <translation>pas un fichier ordinaire (lien, tube ou périphérique)</translation>
        </message>
        <message>
            <source>liegt außerhalb des Addon-Pakets</source>
            <translation>se trouve hors du paquet de l'extension</translation>
        </message>
        <message>
            <source>zu groß</source>
            <translation>trop volumineux</translation>
        </message>
        <message>
            <source>XML zu tief verschachtelt oder zu umfangreich</source>
            <translation>XML trop profondément imbriqué ou trop volumineux</translation>
        </message>
        <message>
            <source>am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei</source>
            <translation>un lien ou autre chose qu'un fichier ordinaire occupe sa place dans le dossier des extensions</translation>
        </message>
        <message>
            <source>konnte nicht kopiert werden</source>
            <translation>n'a pas pu être copié</translation>
        </message>
        <message>
            <source>Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:</source>
            <translation>L'extension a été importée, mais ces fichiers n'ont pas été repris :</translation>
        </message>
        <message>
            <source>und %1 weitere</source>
            <translation>et %1 autres</translation>
        </message>
        <message>
            <source>Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start nicht aktiviert.</source>
            <translation>La liste des fichiers de l'extension n'a pas pu être écrite ; l'extension ne sera pas activée au prochain démarrage.</translation>
        </message>
        <message>
            <source>Farbprofil (ICC)</source>
            <translation>Profil de couleur (ICC)</translation>
        </message>
        <message>
            <source>Das Bild wurde gespeichert, aber ohne diese Metadaten der Quelle: %1.</source>
            <translation>L'image a été enregistrée, mais sans ces métadonnées de la source : %1.</translation>
        </message>
        <message>
            <source>Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer Einstellung berechnet es neu.</source>
            <translation>Calcul interrompu : l'image montre encore l'état précédent. %1 ou la prochaine modification d'un réglage la recalcule.</translation>
        </message>
    </context>
    <context>
        <name>HDROperatorDockWidget</name>
        <message>
            <source>HDR Presets</source>
            <translation>Préréglages HDR</translation>
        </message>
        <message>
            <source>tooltip HDRPreset Groupbox</source>
            <translation>Choisissez comment les expositions sont fusionnées en une image : chaque préréglage fixe la méthode de fusion et ses réglages fins.</translation>
        </message>
        <message>
            <source>tooltip HDRSmoothing Groupbox</source>
            <translation>Douceur de la transition de la fusion entre les expositions.</translation>
        </message>
        <message>
            <source>HDROperatorDockWidget keenframe</source>
            <translation>&lt;h3&gt;Algorithmes HDR&lt;/h3&gt;&lt;p&gt;Choisissez la méthode qui fusionne la série d'expositions en une image. Les préréglages associent une méthode à des réglages pour des transitions nettes ou douces.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Lissage</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>net</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>doux</translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Exporter -&gt; Lightroom</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Exporter -&gt; Photoshop</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Exporter -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Finaliser et renvoyer le résultat à Lightroom.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Finaliser et renvoyer le résultat à Photoshop.</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Finaliser et renvoyer le résultat à Photoshop Elements.</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Annuler la transmission et fermer sans envoyer de résultat.</translation>
        </message>
        <message>
            <source>HDR Methode</source>
            <translation>Méthode HDR</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Groupbox</source>
            <translation>Manière dont les expositions sont fusionnées.</translation>
        </message>
        <message>
            <source>tooltip 32-Bit HDR</source>
            <translation>Fusion discrète (32 bits).</translation>
        </message>
        <message>
            <source>tooltip 64-Bit ultra HDR</source>
            <translation>Fusion intégrale (64 bits, ultra HDR).</translation>
        </message>
        <message>
            <source>Szenario</source>
            <translation>Scénario</translation>
        </message>
        <message>
            <source>Metrik: Tageslicht</source>
            <translation>Métrique : lumière du jour</translation>
        </message>
        <message>
            <source>Metrik: Landschaft</source>
            <translation>Métrique : paysage</translation>
        </message>
        <message>
            <source>Metrik: blaue Stunde</source>
            <translation>Métrique : heure bleue</translation>
        </message>
        <message>
            <source>Metrik: Architektur</source>
            <translation>Métrique : architecture</translation>
        </message>
        <message>
            <source>Metrik: Innenraum</source>
            <translation>Métrique : intérieur</translation>
        </message>
        <message>
            <source>Metrik: Nachtaufnahme</source>
            <translation>Métrique : photo de nuit</translation>
        </message>
        <message>
            <source>Metrik: Innen &amp; Außen</source>
            <translation>Métrique : intérieur &amp; extérieur</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Metric Combobox</source>
            <translation>Le type de scène pour lequel la fusion intégrale est réglée.</translation>
        </message>
        <message>
            <source>Diskrete Fusion (standard)</source>
            <translation>Fusion discrète (standard)</translation>
        </message>
        <message>
            <source>Integrale Fusion (Ultra HDR)</source>
            <translation>Fusion intégrale (ultra HDR)</translation>
        </message>
        <message>
            <source>tooltip HDRFusion Combobox</source>
            <translation>La méthode de fusion.</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Anti-fantômes</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Supprime les fantômes des éléments qui ont bougé entre les expositions.</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Utiliser le MTB local</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Détecter le mouvement localement, selon le type de sujet.</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paysage/ciel</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Rues/bâtiments</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Personnes/animaux</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Voitures de sport/feu</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Le type de sujet qui a bougé.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensité</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Intensité du mélange de la correction des fantômes.</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Netteté</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Netteté de la distinction des zones en mouvement.</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>panorama</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>Les expositions sont des vues d'un panorama.</translation>
        </message>
        <message>
            <source>Tiefenkarte</source>
            <translation>Carte de profondeur</translation>
        </message>
        <message>
            <source>Tiefenkarte invertieren</source>
            <translation>Inverser la carte de profondeur</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte invertieren checkbox</source>
            <translation>Permuter proche et lointain dans la carte de profondeur.</translation>
        </message>
        <message>
            <source>Depthmap Glättung</source>
            <translation>Lissage de la carte de profondeur</translation>
        </message>
        <message>
            <source>Tooltip Depthmap Smooth Slider</source>
            <translation>Degré de lissage de la carte de profondeur.</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Enregistrer la carte de profondeur</translation>
        </message>
        <message>
            <source>tooltip Tiefenkarte speichern button</source>
            <translation>Enregistrer la carte de profondeur de la série en image.</translation>
        </message>
        <message>
            <source>HDR-Dynamik</source>
            <translation>Dynamique HDR</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compression</translation>
        </message>
        <message>
            <source>HDR Dynamik Slider Tooltip</source>
            <translation>Compresse ou étend la plage dynamique de l'image fusionnée.</translation>
        </message>
        <message>
            <source>Hochkontrast</source>
            <translation>Contraste</translation>
        </message>
        <message>
            <source>Optimal</source>
            <translation>Optimal</translation>
        </message>
        <message>
            <source>Komprimiert</source>
            <translation>Compressé</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Hochkontrast Button</source>
            <translation>Régler la dynamique pour un contraste élevé d'après l'image.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Optimal Button</source>
            <translation>Régler une dynamique équilibrée d'après l'image.</translation>
        </message>
        <message>
            <source>Tooltip Sigmoid Komprimiert Button</source>
            <translation>Régler une dynamique compressée d'après l'image.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik Label Tooltip</source>
            <translation>La courbe tonale appliquée par le réglage de dynamique.</translation>
        </message>
        <message>
            <source>tooltip HDR Dynamik anzeige</source>
            <translation>La plage dynamique de l'image fusionnée.</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur aktivieren?</source>
            <translation>Activer l'anti-fantômes automatique ?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
            <translation>Supprimer vraiment les poids actuels et activer l'anti-fantômes automatique ?</translation>
        </message>
        <message>
            <source>automatische Geisterbildkorrektur deaktivieren?</source>
            <translation>Désactiver l'anti-fantômes automatique ?</translation>
        </message>
        <message>
            <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
            <translation>Supprimer vraiment les poids actuels et désactiver l'anti-fantômes ?</translation>
        </message>
        <message>
            <source>HDR-Dynamik Optimierung</source>
            <translation>Optimisation de la dynamique HDR</translation>
        </message>
        <message>
            <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
            <translation>Il est conseillé d'optimiser la dynamique HDR en mode aperçu. L'activer pour le moment ?</translation>
        </message>
        <message>
            <source>Dynamik: nur im Vollbild-Modus</source>
            <translation>Dynamique : seulement en pleine taille</translation>
        </message>
        <message>
            <source>Dynamik:</source>
            <translation>Dynamique :</translation>
        </message>
        <message>
            <source>individuell</source>
            <translation>personnalisé</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>sehr weich</source>
            <translation>très doux</translation>
        </message>
        <message>
            <source>HDR Preset Durchschintt</source>
            <translation>Moyenne</translation>
        </message>
        <message>
            <source>HDR Preset Entropie scharf</source>
            <translation>Entropie nette</translation>
        </message>
        <message>
            <source>HDR Preset Entropie normal</source>
            <translation>Entropie normale</translation>
        </message>
        <message>
            <source>HDR Preset Entropie weich</source>
            <translation>Entropie douce</translation>
        </message>
        <message>
            <source>HDR Preset Entropie sehr weich</source>
            <translation>Entropie très douce</translation>
        </message>
        <message>
            <source>HDR Preset LumDist scharf</source>
            <translation>Distance de luminance nette</translation>
        </message>
        <message>
            <source>HDR Preset LumDist normal</source>
            <translation>Distance de luminance normale</translation>
        </message>
        <message>
            <source>HDR Preset LumDist weich</source>
            <translation>Distance de luminance douce</translation>
        </message>
        <message>
            <source>HDR Preset LumDist sehr weich</source>
            <translation>Distance de luminance très douce</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix scharf</source>
            <translation>Mélange de couleurs net</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix weich</source>
            <translation>Mélange de couleurs doux</translation>
        </message>
        <message>
            <source>HDR Preset Farbmix sehr weich</source>
            <translation>Mélange de couleurs très doux</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr scharf</source>
            <translation>Entropie de luminance nette</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr weich</source>
            <translation>Entropie de luminance douce</translation>
        </message>
        <message>
            <source>HDR Preset LumEntr sehr weich</source>
            <translation>Entropie de luminance très douce</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB scharf</source>
            <translation>Luminance RVB nette</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB weich</source>
            <translation>Luminance RVB douce</translation>
        </message>
        <message>
            <source>HDR Preset LumRGB sehr weich</source>
            <translation>Luminance RVB très douce</translation>
        </message>
        <message>
            <source>HDR Preset linLum scharf</source>
            <translation>Luminance linéaire nette</translation>
        </message>
        <message>
            <source>HDR Preset linLum weich</source>
            <translation>Luminance linéaire douce</translation>
        </message>
        <message>
            <source>HDR Preset linLum sehr weich</source>
            <translation>Luminance linéaire très douce</translation>
        </message>
        <message>
            <source>HDR Preset logLum scharf</source>
            <translation>Luminance log nette</translation>
        </message>
        <message>
            <source>HDR Preset logLum weich</source>
            <translation>Luminance log douce</translation>
        </message>
        <message>
            <source>HDR Preset logLum sehr weich</source>
            <translation>Luminance log très douce</translation>
        </message>
        <message>
            <source>HDR Preset quadLum scharf</source>
            <translation>Luminance quadratique nette</translation>
        </message>
        <message>
            <source>HDR Preset quadLum weich</source>
            <translation>Luminance quadratique douce</translation>
        </message>
        <message>
            <source>HDR Preset quadLum sehr weich</source>
            <translation>Luminance quadratique très douce</translation>
        </message>
        <message>
            <source>HDR Preset Sat scharf</source>
            <translation>Saturation nette</translation>
        </message>
        <message>
            <source>HDR Preset Sat weich</source>
            <translation>Saturation douce</translation>
        </message>
        <message>
            <source>HDR Preset Sat sehr weich</source>
            <translation>Saturation très douce</translation>
        </message>
        <message>
            <source>HDR Preset absDist scharf</source>
            <translation>Distance absolue nette</translation>
        </message>
        <message>
            <source>HDR Preset absDist normal</source>
            <translation>Distance absolue normale</translation>
        </message>
        <message>
            <source>HDR Preset absDist weich</source>
            <translation>Distance absolue douce</translation>
        </message>
        <message>
            <source>HDR Preset absDist sehr weich</source>
            <translation>Distance absolue très douce</translation>
        </message>
        <message>
            <source>HDR Preset Detail scharf</source>
            <translation>Détail net</translation>
        </message>
        <message>
            <source>HDR Preset Detail weich</source>
            <translation>Détail doux</translation>
        </message>
        <message>
            <source>HDR Preset Detail sehr weich</source>
            <translation>Détail très doux</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail scharf</source>
            <translation>Détail RVB net</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail weich</source>
            <translation>Détail RVB doux</translation>
        </message>
        <message>
            <source>HDR Preset rgbDetail sehr weich</source>
            <translation>Détail RVB très doux</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist scharf</source>
            <translation>Distance absolue RVB nette</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist normal</source>
            <translation>Distance absolue RVB normale</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist weich</source>
            <translation>Distance absolue RVB douce</translation>
        </message>
        <message>
            <source>HDR Preset RGBabsDist sehr weich</source>
            <translation>Distance absolue RVB très douce</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie scharf</source>
            <translation>Entropie maximale nette</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie normal</source>
            <translation>Entropie maximale normale</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie weich</source>
            <translation>Entropie maximale douce</translation>
        </message>
        <message>
            <source>HDR Preset MaxEntropie sehr weich</source>
            <translation>Entropie maximale très douce</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE scharf</source>
            <translation>Focus stacking MSE net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE weich</source>
            <translation>Focus stacking MSE doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMSE sehr weich</source>
            <translation>Focus stacking MSE très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE scharf</source>
            <translation>Focus stacking MCE net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE weich</source>
            <translation>Focus stacking MCE doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackMCE sehr weich</source>
            <translation>Focus stacking MCE très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE scharf</source>
            <translation>Focus stacking PMSE net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE weich</source>
            <translation>Focus stacking PMSE doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMSE sehr weich</source>
            <translation>Focus stacking PMSE très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE scharf</source>
            <translation>Focus stacking PMCE net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE weich</source>
            <translation>Focus stacking PMCE doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackPMCE sehr weich</source>
            <translation>Focus stacking PMCE très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB scharf</source>
            <translation>Focus stacking RVB net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB weich</source>
            <translation>Focus stacking RVB doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackRGB sehr weich</source>
            <translation>Focus stacking RVB très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar scharf</source>
            <translation>Focus stacking variance net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar weich</source>
            <translation>Focus stacking variance doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackVar sehr weich</source>
            <translation>Focus stacking variance très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin scharf</source>
            <translation>Focus stacking linéaire net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin weich</source>
            <translation>Focus stacking linéaire doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLin sehr weich</source>
            <translation>Focus stacking linéaire très doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum scharf</source>
            <translation>Focus stacking luminance net</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum weich</source>
            <translation>Focus stacking luminance doux</translation>
        </message>
        <message>
            <source>HDR Preset FocusStackLum sehr weich</source>
            <translation>Focus stacking luminance très doux</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian scharf</source>
            <translation>Retirer le détail (médiane) net</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian normal</source>
            <translation>Retirer le détail (médiane) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRemoveMedian weich</source>
            <translation>Retirer le détail (médiane) doux</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM scharf</source>
            <translation>Révéler le détail (luminance) net</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM normal</source>
            <translation>Révéler le détail (luminance) normal</translation>
        </message>
        <message>
            <source>HDR Preset DetailRevealLUM weich</source>
            <translation>Révéler le détail (luminance) doux</translation>
        </message>
    </context>
    <context>
        <name>HDROperators.xml</name>
        <message>
            <source>Durchschnitt</source>
            <translation>Moyenne</translation>
        </message>
        <message>
            <source>Entropie</source>
            <translation>Entropie</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Rayon</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>Halo-Anpassung</source>
            <translation>Ajustement des halos</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>léger</translation>
        </message>
        <message>
            <source>Entrauschung</source>
            <translation>Réduction du bruit</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>net</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>doux</translation>
        </message>
        <message>
            <source>Nacht-Tag</source>
            <translation>Nuit-jour</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Nuit</translation>
        </message>
        <message>
            <source>Tag</source>
            <translation>Jour</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Lissage</translation>
        </message>
        <message>
            <source>hart</source>
            <translation>dur</translation>
        </message>
        <message>
            <source>tooltip Radius</source>
            <translation>Portée de la fusion autour de chaque pixel.</translation>
        </message>
        <message>
            <source>tooltip Halo Anpassung</source>
            <translation>Réduit les halos le long des contours forts.</translation>
        </message>
        <message>
            <source>tooltip Entrauschung</source>
            <translation>Quantité de bruit des expositions sombres supprimée.</translation>
        </message>
        <message>
            <source>tooltip Nacht-Tag</source>
            <translation>Décale la pondération vers les expositions sombres ou claires.</translation>
        </message>
        <message>
            <source>tooltip Glättung</source>
            <translation>Douceur de la variation des poids dans l'image.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDRaverage</source>
            <translation>Moyenne : chaque exposition compte selon son poids ; calme et naturel.</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelFastHDRentropy</source>
            <translation>Entropie : chaque zone prend l'exposition la plus détaillée ; net et contrasté.</translation>
        </message>
    </context>
    <context>
        <name>HDROptionsWindow</name>
        <message>
            <source>Qualität</source>
            <translation>Qualité</translation>
        </message>
        <message>
            <source>Warnung CalcOptions</source>
            <translation>Ces réglages modifient tous les calculs. Des valeurs élevées prennent nettement plus de temps.</translation>
        </message>
        <message>
            <source>Berechnungsqualität</source>
            <translation>Qualité de calcul</translation>
        </message>
        <message>
            <source>minimal</source>
            <translation>minimale</translation>
        </message>
        <message>
            <source>maximal</source>
            <translation>maximale</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>m_pQualitySlider</source>
            <translation>Qualité du calcul : des valeurs élevées échantillonnent plus de points et prennent plus de temps.</translation>
        </message>
        <message>
            <source>Superquadrik</source>
            <translation>Superquadrique</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>m_pSuperquadricSlider</source>
            <translation>Forme de la zone d'échantillonnage, du losange au carré.</translation>
        </message>
        <message>
            <source>m_pQualityLabel</source>
            <translation>Zone d'échantillonnage de la qualité et de la forme actuelles.</translation>
        </message>
        <message>
            <source>Abtastrate</source>
            <translation>Échantillonnage</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>ultra</source>
            <translation>ultra</translation>
        </message>
        <message>
            <source>extrem</source>
            <translation>extrême</translation>
        </message>
        <message>
            <source>ultimativ</source>
            <translation>ultime</translation>
        </message>
        <message>
            <source>Tooltip Abtastrate low</source>
            <translation>Densité d'échantillonnage : plus elle est élevée, plus le résultat est fin et le calcul long.</translation>
        </message>
        <message>
            <source>HDR Optionen</source>
            <translation>Options HDR</translation>
        </message>
        <message>
            <source>Glättungsmodus</source>
            <translation>Mode de lissage</translation>
        </message>
        <message>
            <source>Linear</source>
            <translation>Linéaire</translation>
        </message>
        <message>
            <source>Bilinear</source>
            <translation>Bilinéaire</translation>
        </message>
        <message>
            <source>Trilinear</source>
            <translation>Trilinéaire</translation>
        </message>
        <message>
            <source>Quadlinear</source>
            <translation>Quadrilinéaire</translation>
        </message>
        <message>
            <source>m_pBlurModeComboBox</source>
            <translation>Lissage de l'image fusionnée entre ses points d'échantillonnage.</translation>
        </message>
        <message>
            <source>Belichtungskurve</source>
            <translation>Courbe d'exposition</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>sombre</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>clair</translation>
        </message>
        <message>
            <source>m_pOptimizeSlider</source>
            <translation>Courbe de luminosité de l'image fusionnée : à gauche plus sombre, à droite plus claire.</translation>
        </message>
        <message>
            <source>m_pOptimizeLabel</source>
            <translation>La courbe d'exposition du réglage actuel.</translation>
        </message>
        <message>
            <source>Tonemapping Optionen</source>
            <translation>Options de tone mapping</translation>
        </message>
        <message>
            <source>Iterationen</source>
            <translation>Itérations</translation>
        </message>
        <message>
            <source>keine</source>
            <translation>aucune</translation>
        </message>
        <message>
            <source>Tooltip Options m_pTM3dRSlider</source>
            <translation>Nombre de passes d'accentuation 3D après un opérateur de tone mapping.</translation>
        </message>
        <message>
            <source>Luminanzkonvertierung</source>
            <translation>Conversion de luminance</translation>
        </message>
        <message>
            <source>Voreinstellungen</source>
            <translation>Préréglages</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Utilisateur</translation>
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
            <translation>Poids du rouge, du vert et du bleu dans la luminosité d'un pixel.</translation>
        </message>
        <message>
            <source>Rot</source>
            <translation>Rouge</translation>
        </message>
        <message>
            <source>m_pLuminanceRSlider</source>
            <translation>Part du rouge dans la luminosité.</translation>
        </message>
        <message>
            <source>Grün</source>
            <translation>Vert</translation>
        </message>
        <message>
            <source>m_pLuminanceGSlider</source>
            <translation>Part du vert dans la luminosité.</translation>
        </message>
        <message>
            <source>Blau</source>
            <translation>Bleu</translation>
        </message>
        <message>
            <source>m_pLuminanceBSlider</source>
            <translation>Part du bleu dans la luminosité.</translation>
        </message>
        <message>
            <source>m_pLuminanceColorLabel</source>
            <translation>Toutes les couleurs du cercle chromatique.</translation>
        </message>
        <message>
            <source>m_pLuminanceGrayLabel</source>
            <translation>Le cercle chromatique en luminosité selon les poids actuels.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 5</source>
            <translation>Attention : le niveau d'échantillonnage 5 ralentit fortement chaque calcul.</translation>
        </message>
        <message>
            <source>Achtung: Abtastdichte Stufe 6</source>
            <translation>Attention : le niveau d'échantillonnage 6 ralentit extrêmement chaque calcul.</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen</source>
            <translation>Paramètres</translation>
        </message>
        <message>
            <source>Bildbearbeiter</source>
            <translation>Éditeur photo</translation>
        </message>
        <message>
            <source>Bildbearbeiter CS6</source>
            <translation>Éditeur photo CS6</translation>
        </message>
        <message>
            <source>Bildbearbeiter LR4</source>
            <translation>Éditeur photo LR4</translation>
        </message>
        <message>
            <source>Bildbearbeiter ELE11</source>
            <translation>Éditeur photo ELE11</translation>
        </message>
        <message>
            <source>Programm</source>
            <translation>Programme</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Speicherformate</source>
            <translation>Formats de fichier</translation>
        </message>
        <message>
            <source>Automatiken</source>
            <translation>Automatismes</translation>
        </message>
        <message>
            <source>Standardpfade</source>
            <translation>Dossiers par défaut</translation>
        </message>
        <message>
            <source>Projekte</source>
            <translation>Projets</translation>
        </message>
        <message>
            <source>Belichtungsreihen</source>
            <translation>Série d'expositions</translation>
        </message>
        <message>
            <source>Einzelbilder</source>
            <translation>Images seules</translation>
        </message>
        <message>
            <source>Ergebnisbilder</source>
            <translation>Images finales</translation>
        </message>
        <message>
            <source>PATH_PROJECTS</source>
            <translation>Dossier où les fichiers de projet sont d'abord ouverts et enregistrés.</translation>
        </message>
        <message>
            <source>PATH_SERIES</source>
            <translation>Dossier où les séries d'expositions sont d'abord cherchées.</translation>
        </message>
        <message>
            <source>PATH_SINGLE</source>
            <translation>Dossier où les images sont d'abord ouvertes.</translation>
        </message>
        <message>
            <source>PATH_RESULTS</source>
            <translation>Dossier où les images finales, vidéos et exports sont d'abord enregistrés.</translation>
        </message>
        <message>
            <source>PATH_PRESETS</source>
            <translation>Dossier pour l'import et l'export des préréglages et courbes.</translation>
        </message>
        <message>
            <source>Pfad auswählen</source>
            <translation>Choisir le dossier</translation>
        </message>
        <message>
            <source>Gamma Optionen</source>
            <translation>Options gamma</translation>
        </message>
        <message>
            <source>HDR Gamma-Wert</source>
            <translation>Gamma HDR</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma Wert</source>
            <translation>Gamma appliqué à l'enregistrement dans un format à virgule flottante.</translation>
        </message>
        <message>
            <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
            <translation>Utilisé uniquement pour les formats à virgule flottante.</translation>
        </message>
        <message>
            <source>HDR-Gamma in der Bildanzeige</source>
            <translation>Gamma HDR dans l'affichage</translation>
        </message>
        <message>
            <source>Tooltip HDR Gamma View</source>
            <translation>Affiche l'image avec le gamma HDR appliqué.</translation>
        </message>
        <message>
            <source>Sprache</source>
            <translation>Langue</translation>
        </message>
        <message>
            <source>Anzeigesprache</source>
            <translation>Langue d'affichage</translation>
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
            <translation>Prend effet après le redémarrage du programme.</translation>
        </message>
        <message>
            <source>GPU Beschleunigung</source>
            <translation>Accélération GPU</translation>
        </message>
        <message>
            <source>OpenCL verwenden</source>
            <translation>Utiliser OpenCL</translation>
        </message>
        <message>
            <source>OpenCL aktivieren/deaktivieren</source>
            <translation>Active ou désactive le calcul sur la carte graphique (OpenCL).</translation>
        </message>
        <message>
            <source>OpenCL nicht verfügbar</source>
            <translation>OpenCL non disponible</translation>
        </message>
        <message>
            <source>Groupbox ToolTips</source>
            <translation>Infobulles</translation>
        </message>
        <message>
            <source>Tooltips aktivieren</source>
            <translation>Afficher les infobulles</translation>
        </message>
        <message>
            <source>ToolTips aktivieren/deaktivieren</source>
            <translation>Affiche ou masque ces explications au-dessus des commandes.</translation>
        </message>
        <message>
            <source>Fortschrittsanzeige</source>
            <translation>Affichage de la progression</translation>
        </message>
        <message>
            <source>Fortschrittsbalken:</source>
            <translation>Barre de progression :</translation>
        </message>
        <message>
            <source>tooltip ProgressBar ComboBox</source>
            <translation>Quand la fenêtre de progression d'un long calcul apparaît.</translation>
        </message>
        <message>
            <source>ProgressBar Nie</source>
            <translation>Jamais</translation>
        </message>
        <message>
            <source>ProgressBar nach 1/2 Sekunden</source>
            <translation>Après une demi-seconde</translation>
        </message>
        <message>
            <source>ProgressBar nach 1 Sekunden</source>
            <translation>Après une seconde</translation>
        </message>
        <message>
            <source>ProgressBar Immer</source>
            <translation>Toujours</translation>
        </message>
        <message>
            <source>Kompression</source>
            <translation>Compression</translation>
        </message>
        <message>
            <source>Stufe</source>
            <translation>Niveau</translation>
        </message>
        <message>
            <source>aus</source>
            <translation>désactivé</translation>
        </message>
        <message>
            <source>Tooltip Projektkompression</source>
            <translation>Compression des images dans les projets et points d'annulation : les niveaux élevés donnent des fichiers plus petits mais plus lents.</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Annulation</translation>
        </message>
        <message>
            <source>Undo-Speicherung</source>
            <translation>Stockage d'annulation</translation>
        </message>
        <message>
            <source>Undo Stufen in Projekten speichern</source>
            <translation>Enregistrer les niveaux d'annulation dans les projets</translation>
        </message>
        <message>
            <source>Tooltip Undo in Projekten speichern</source>
            <translation>Conserve les niveaux d'annulation à l'enregistrement d'un projet.</translation>
        </message>
        <message>
            <source>maximale Undo-Stufen</source>
            <translation>Niveaux d'annulation maximum</translation>
        </message>
        <message>
            <source>beliebig</source>
            <translation>illimité</translation>
        </message>
        <message>
            <source>tooltip m_pUndoMaxAmount</source>
            <translation>Nombre maximal de points d'annulation conservés.</translation>
        </message>
        <message>
            <source>minimal freier Speicherplatz</source>
            <translation>Espace disque libre minimum</translation>
        </message>
        <message>
            <source> GB</source>
            <translation> Go</translation>
        </message>
        <message>
            <source>Tooltip UndoSafetySpeicherplatz</source>
            <translation>Les points d'annulation ne sont écrits que si au moins cet espace disque reste libre.</translation>
        </message>
        <message>
            <source>Groupbox Previewgröße</source>
            <translation>Taille de l'aperçu</translation>
        </message>
        <message>
            <source>Previewgröße</source>
            <translation>Taille de l'aperçu</translation>
        </message>
        <message>
            <source>1:1 Pixel</source>
            <translation>Pixels 1:1</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>rapide</translation>
        </message>
        <message>
            <source>Tooltip 1:1 Pixel</source>
            <translation>Calcule l'aperçu à la taille réelle de l'image.</translation>
        </message>
        <message>
            <source>Tooltip Schnell</source>
            <translation>Calcule l'aperçu à taille réduite, pour la vitesse.</translation>
        </message>
        <message>
            <source>Megapixel</source>
            <translation>mégapixels</translation>
        </message>
        <message>
            <source>Tooltip HDR Preview Size</source>
            <translation>Taille de l'image d'aperçu en mégapixels.</translation>
        </message>
        <message>
            <source>Externe Programme</source>
            <translation>Programmes externes</translation>
        </message>
        <message>
            <source>Exportformat:</source>
            <translation>Format d'export :</translation>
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
            <translation>Format de fichier des images transmises à un autre programme.</translation>
        </message>
        <message>
            <source>Exportdateien im Originalpfad speichern</source>
            <translation>Enregistrer les exports dans le dossier d'origine</translation>
        </message>
        <message>
            <source>Tooltip im Originalpfad speichern</source>
            <translation>Écrit les images exportées à côté de l'image source, avec le préfixe et le suffixe ci-dessous.</translation>
        </message>
        <message>
            <source>Datei-Prefix:</source>
            <translation>Préfixe :</translation>
        </message>
        <message>
            <source>Prefix eingeben</source>
            <translation>Texte placé avant le nom du fichier. Lettres, chiffres, espaces et - + ( ) _ # uniquement.</translation>
        </message>
        <message>
            <source>Datei-Suffix:</source>
            <translation>Suffixe :</translation>
        </message>
        <message>
            <source>Suffix eingeben</source>
            <translation>Texte placé après le nom du fichier. Lettres, chiffres, espaces et - + ( ) _ # uniquement.</translation>
        </message>
        <message>
            <source>Suffix Extend on FileExist</source>
            <translation>Nom de fichier obtenu. Si le fichier existe déjà, un numéro est ajouté.</translation>
        </message>
        <message>
            <source>EXTERNAL_EDITOR</source>
            <translation>Fichier programme de l'éditeur d'images auquel les images sont envoyées.</translation>
        </message>
        <message>
            <source>Programm auswählen</source>
            <translation>Choisir le programme</translation>
        </message>
        <message>
            <source>Jpeg</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>kleine Datei</source>
            <translation>petit fichier</translation>
        </message>
        <message>
            <source>Tooltip jpg qualität</source>
            <translation>Qualité des fichiers JPEG enregistrés : des valeurs basses donnent des fichiers plus petits.</translation>
        </message>
        <message>
            <source>Optimiertes Jpeg</source>
            <translation>JPEG optimisé</translation>
        </message>
        <message>
            <source>Tooltip Jpeg optimize</source>
            <translation>Optimise les tables de codage pour des fichiers un peu plus petits.</translation>
        </message>
        <message>
            <source>Progressive Jpeg speichern</source>
            <translation>Enregistrer en JPEG progressif</translation>
        </message>
        <message>
            <source>Tooltip Jpeg progressive</source>
            <translation>Enregistre des JPEG qui s'affichent en plusieurs passes au chargement.</translation>
        </message>
        <message>
            <source>Tiff</source>
            <translation>TIFF</translation>
        </message>
        <message>
            <source>nicht komprimiert</source>
            <translation>non compressé</translation>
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
            <translation>Compression sans perte des fichiers TIFF enregistrés.</translation>
        </message>
        <message>
            <source>Png</source>
            <translation>PNG</translation>
        </message>
        <message>
            <source>png compress schnell</source>
            <translation>rapide</translation>
        </message>
        <message>
            <source>png compress normal</source>
            <translation>normal</translation>
        </message>
        <message>
            <source>png compress maximal</source>
            <translation>maximale</translation>
        </message>
        <message>
            <source>Tooltip Fileformat Png Compression Type</source>
            <translation>Compression sans perte des fichiers PNG : les niveaux forts prennent plus de temps.</translation>
        </message>
        <message>
            <source>Interlaced</source>
            <translation>Entrelacé</translation>
        </message>
        <message>
            <source>Tooltip png interlace</source>
            <translation>Enregistre des PNG qui s'affichent en plusieurs passes au chargement.</translation>
        </message>
        <message>
            <source>Primäre Anzeige</source>
            <translation>Affichage principal</translation>
        </message>
        <message>
            <source>Erste Bildanzeige:</source>
            <translation>Premier affichage :</translation>
        </message>
        <message>
            <source>HDR-Bild</source>
            <translation>Image HDR</translation>
        </message>
        <message>
            <source>Tonemapping/Post-Processing</source>
            <translation>Tone mapping / post-traitement</translation>
        </message>
        <message>
            <source>Tooltip AutoFirstImage ComboBox</source>
            <translation>Image affichée en premier après le chargement.</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen</source>
            <translation>Questions de sécurité</translation>
        </message>
        <message>
            <source>Sicherheitsabfragen immer anzeigen</source>
            <translation>Toujours confirmer les commandes destructives</translation>
        </message>
        <message>
            <source>Tooltip Sicherheitsabfragen CheckBox</source>
            <translation>Demande confirmation avant toute suppression ou réinitialisation.</translation>
        </message>
        <message>
            <source>automatische Undo-Punkte</source>
            <translation>Points d'annulation automatiques</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
            <translation>Point d'annulation automatique avant le développement RAW</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoRAW CheckBox</source>
            <translation>Crée un point d'annulation avant l'ouverture du développement RAW.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
            <translation>Point d'annulation automatique avant le pinceau HDR</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoHDRpaint CheckBox</source>
            <translation>Crée un point d'annulation avant l'ouverture du pinceau HDR.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
            <translation>Point d'annulation automatique avant la correction des défauts du capteur</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoStencil CheckBox</source>
            <translation>Crée un point d'annulation avant l'ouverture de la correction des rayures et défauts du capteur.</translation>
        </message>
        <message>
            <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
            <translation>Point d'annulation automatique avant la peinture sélective</translation>
        </message>
        <message>
            <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
            <translation>Crée un point d'annulation avant le début de la peinture sélective.</translation>
        </message>
        <message>
            <source>Bildvorbereitung</source>
            <translation>Préparation de l'image</translation>
        </message>
        <message>
            <source>Bildvorbereitung bei Import anzeigen</source>
            <translation>Afficher la préparation de l'image à l'import</translation>
        </message>
        <message>
            <source>Tooltip BildvorbereitungImport CheckBox</source>
            <translation>Affiche le développement RAW avant le chargement des images de la ligne de commande.</translation>
        </message>
        <message>
            <source>Bildspeicherung</source>
            <translation>Enregistrement des images</translation>
        </message>
        <message>
            <source>Beim Speichern CropWindow anzeigen</source>
            <translation>Afficher la fenêtre de recadrage à l'enregistrement</translation>
        </message>
        <message>
            <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
            <translation>Permet de recadrer et légender l'image avant son enregistrement.</translation>
        </message>
        <message>
            <source>Bilddatenbrowser / Stapelverarbeitung</source>
            <translation>Navigateur d'images / traitement par lots</translation>
        </message>
        <message>
            <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
            <translation>Ouvrir le navigateur d'images sur le dernier dossier utilisé</translation>
        </message>
        <message>
            <source>Tooltip BatchAutoLoad CheckBox</source>
            <translation>Charge le dernier dossier utilisé à l'ouverture du navigateur d'images.</translation>
        </message>
        <message>
            <source>im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren</source>
            <translation>Activer « inclure les sous-dossiers » dans le navigateur d'images / traitement par lots</translation>
        </message>
        <message>
            <source>Tooltip BatchRecursive CheckBox</source>
            <translation>Le navigateur d'images et le traitement par lots lisent aussi les sous-dossiers.</translation>
        </message>
        <message>
            <source>Einstellungen auf Standardwerte zurücksetzen</source>
            <translation>Rétablit les valeurs par défaut de cette page.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Einstellungen Bestätigen</source>
            <translation>Applique les réglages et ferme la fenêtre.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Einstellungen Abbrechen</source>
            <translation>Ferme la fenêtre et rétablit les réglages enregistrés.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>Einstellungen Übernehmen</source>
            <translation>Applique les réglages et garde la fenêtre ouverte.</translation>
        </message>
        <message>
            <source>HDROptionsWindow Fileformat</source>
            <translation>&lt;h3&gt;Formats de fichier&lt;/h3&gt;&lt;p&gt;La qualité &lt;b&gt;JPEG&lt;/b&gt; arbitre entre taille du fichier et détail ; les fichiers optimisés et progressifs sont un peu plus petits et s'affichent progressivement.&lt;/p&gt;&lt;p&gt;La compression &lt;b&gt;TIFF&lt;/b&gt; et &lt;b&gt;PNG&lt;/b&gt; est sans perte : elle ne change que la taille du fichier et la durée d'enregistrement.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Automatics</source>
            <translation>&lt;h3&gt;Automatismes&lt;/h3&gt;&lt;p&gt;Les &lt;b&gt;questions de sécurité&lt;/b&gt; évitent les suppressions ou réinitialisations par erreur. Des &lt;b&gt;points d'annulation automatiques&lt;/b&gt; sont créés avant les outils qui modifient directement l'image.&lt;/p&gt;&lt;p&gt;La &lt;b&gt;préparation de l'image&lt;/b&gt; et la &lt;b&gt;fenêtre de recadrage&lt;/b&gt; peuvent s'afficher automatiquement à l'import et à l'enregistrement, et le &lt;b&gt;navigateur d'images&lt;/b&gt; peut s'ouvrir sur le dernier dossier utilisé.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Programm keenframe</source>
            <translation>&lt;h3&gt;Paramètres&lt;/h3&gt;&lt;p&gt;Les &lt;b&gt;dossiers par défaut&lt;/b&gt; sont ceux où les sélecteurs de fichiers s'ouvrent d'abord. La &lt;b&gt;langue d'affichage&lt;/b&gt; s'applique au prochain démarrage du programme.&lt;/p&gt;&lt;p&gt;Avec l'&lt;b&gt;accélération GPU&lt;/b&gt;, les opérateurs qui la prennent en charge s'exécutent sur la carte graphique via OpenCL ; sans elle, chaque calcul utilise tous les cœurs du processeur.&lt;/p&gt;&lt;p&gt;L'&lt;b&gt;affichage de la progression&lt;/b&gt; détermine quand la fenêtre de progression d'un long calcul apparaît.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow ToolTips</source>
            <translation>&lt;p&gt;Les &lt;b&gt;infobulles&lt;/b&gt; expliquent chaque commande quand la souris s'y arrête.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Compression</source>
            <translation>&lt;p&gt;La &lt;b&gt;compression&lt;/b&gt; des projets réduit la taille des fichiers de projet et des points d'annulation ; les niveaux élevés allongent l'enregistrement.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>HDROptionsWindow Undo</source>
            <translation>&lt;p&gt;Les niveaux d'&lt;b&gt;annulation&lt;/b&gt; peuvent être enregistrés avec un projet. Le programme conserve au plus le nombre choisi de points d'annulation, et seulement tant que l'espace disque choisi reste libre.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Messagebox Erfordert einen Neustart des Programms.</source>
            <translation>La nouvelle langue sera utilisée après le redémarrage du programme.</translation>
        </message>
        <message>
            <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
            <translation>Désactiver les questions de sécurité est dangereux.</translation>
        </message>
        <message>
            <source>Dateiname</source>
            <translation>nomdefichier</translation>
        </message>
        <message>
            <source>Unzulässiger Export exe Pfad gefunden</source>
            <translation>Ce programme ne peut pas être son propre éditeur externe ; l'entrée a été supprimée.</translation>
        </message>
        <message>
            <source>Alle Dateien (*)</source>
            <translation>Tous les fichiers (*)</translation>
        </message>
    </context>
    <context>
        <name>HDRPanoramaView</name>
        <message>
            <source>Panorama Viewer</source>
            <translation>Visionneuse panoramique</translation>
        </message>
        <message>
            <source>Panorama Reset</source>
            <translation>Réinitialiser</translation>
        </message>
        <message>
            <source>tooltip Panoramaview reset</source>
            <translation>Revenir à la vue de départ</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseVertikalInvert</source>
            <translation>Inverser le sens vertical de la souris</translation>
        </message>
        <message>
            <source>tooltip Panoramaview MouseHorizontalInvert</source>
            <translation>Inverser le sens horizontal de la souris</translation>
        </message>
        <message>
            <source>Panorama Automatic</source>
            <translation>Automatique</translation>
        </message>
        <message>
            <source>tooltip Panoramaview automatic</source>
            <translation>Parcourir le panorama automatiquement</translation>
        </message>
        <message>
            <source>Panorama Exit</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>tooltip Panoramaview verlassen</source>
            <translation>Fermer la visionneuse panoramique</translation>
        </message>
    </context>
    <context>
        <name>HDRPositionPicker</name>
        <message>
            <source>eSplGradation custom</source>
            <translation>Personnalisé</translation>
        </message>
        <message>
            <source>eSplGradation linear</source>
            <translation>Linéaire</translation>
        </message>
        <message>
            <source>eSplGradation over exposed</source>
            <translation>Surexposé</translation>
        </message>
        <message>
            <source>eSplGradation under exposed</source>
            <translation>Sous-exposé</translation>
        </message>
        <message>
            <source>eSplGradation compress</source>
            <translation>Compresser</translation>
        </message>
        <message>
            <source>eSplGradation expand</source>
            <translation>Étendre</translation>
        </message>
        <message>
            <source>eSplGradation compress intense</source>
            <translation>Compresser fortement</translation>
        </message>
        <message>
            <source>eSplGradation overexpand</source>
            <translation>Surétendre</translation>
        </message>
        <message>
            <source>eSplGradation bright light</source>
            <translation>Lumière éclatante</translation>
        </message>
        <message>
            <source>eSplGradation deep shadow</source>
            <translation>Ombre profonde</translation>
        </message>
        <message>
            <source>eSplGradation Artwork</source>
            <translation>Artistique</translation>
        </message>
        <message>
            <source>eSplGradation inverted</source>
            <translation>Inversé</translation>
        </message>
        <message>
            <source>eSplEffect custom</source>
            <translation>Personnalisé</translation>
        </message>
        <message>
            <source>eSplEffect flat</source>
            <translation>Plat</translation>
        </message>
        <message>
            <source>eSplEffect lights</source>
            <translation>Hautes lumières</translation>
        </message>
        <message>
            <source>eSplEffect midtones</source>
            <translation>Tons moyens</translation>
        </message>
        <message>
            <source>eSplEffect shadows</source>
            <translation>Ombres</translation>
        </message>
        <message>
            <source>eSplEffect extremes</source>
            <translation>Extrêmes</translation>
        </message>
        <message>
            <source>eSplEffect constant low</source>
            <translation>Montant</translation>
        </message>
        <message>
            <source>eSplEffect cut extremes</source>
            <translation>Couper les extrêmes</translation>
        </message>
        <message>
            <source>eSplEffect protect light</source>
            <translation>Protéger les hautes lumières</translation>
        </message>
        <message>
            <source>eSplEffect protect shadow</source>
            <translation>Protéger les ombres</translation>
        </message>
        <message>
            <source>eSplEffect protect light&amp;shadow</source>
            <translation>Protéger hautes lumières et ombres</translation>
        </message>
        <message>
            <source>eSplEffect centered</source>
            <translation>Centré</translation>
        </message>
        <message>
            <source>Pipette</source>
            <translation>Prélever une couleur dans l'image</translation>
        </message>
        <message>
            <source>tooltip Position Picker Position Pick Button</source>
            <translation>Choisir la position d'un clic dans l'image</translation>
        </message>
        <message>
            <source>tooltip SplineToClipboard</source>
            <translation>Copier la courbe dans le presse-papiers des courbes</translation>
        </message>
        <message>
            <source>tooltip SplineFromClipboard</source>
            <translation>Coller la courbe du presse-papiers des courbes</translation>
        </message>
        <message>
            <source>tooltip SaveSpline</source>
            <translation>Enregistrer la courbe dans un fichier</translation>
        </message>
        <message>
            <source>tooltip LoadSpline</source>
            <translation>Charger une courbe depuis un fichier</translation>
        </message>
    </context>
    <context>
        <name>HDRPostProcessListWidget</name>
        <message>
            <source>m_pFilterAllAct</source>
            <translation>Afficher toutes les catégories</translation>
        </message>
        <message>
            <source>m_pFilterEnhanceAct</source>
            <translation>Filtres de contours</translation>
        </message>
        <message>
            <source>m_pFilterGeometryAct</source>
            <translation>Filtres géométriques</translation>
        </message>
        <message>
            <source>m_pFilterExposureAct</source>
            <translation>Filtres d'exposition</translation>
        </message>
        <message>
            <source>m_pFilterColorizeAct</source>
            <translation>Filtres de couleur</translation>
        </message>
        <message>
            <source>m_pFilterSmoothAct</source>
            <translation>Filtres de lissage</translation>
        </message>
        <message>
            <source>m_pFilterArtisticAct</source>
            <translation>Filtres artistiques</translation>
        </message>
        <message>
            <source>m_pFilterMaskAct</source>
            <translation>Filtres de masque</translation>
        </message>
        <message>
            <source>m_pFilterPanoramaAct</source>
            <translation>Filtres panoramiques seuls</translation>
        </message>
        <message>
            <source>m_pFilterNoneAct</source>
            <translation>Masquer toutes les catégories</translation>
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
            <translation>Éclaircir</translation>
        </message>
        <message>
            <source>Blendmode Abdunkeln</source>
            <translation>Obscurcir</translation>
        </message>
        <message>
            <source>Blendmode Durchschnitt</source>
            <translation>Moyenne</translation>
        </message>
        <message>
            <source>Blendmode Multiplizieren</source>
            <translation>Produit</translation>
        </message>
        <message>
            <source>Blendmode Länge</source>
            <translation>Longueur</translation>
        </message>
        <message>
            <source>Blendmode Doppelte Stärke</source>
            <translation>Double intensité</translation>
        </message>
        <message>
            <source>Blendmode Kubisch</source>
            <translation>Cubique</translation>
        </message>
        <message>
            <source>Blendmode Euklidisch</source>
            <translation>Euclidien</translation>
        </message>
        <message>
            <source>Blendmode Überblenden</source>
            <translation>Incrustation</translation>
        </message>
        <message>
            <source>Blendmode Differenz</source>
            <translation>Différence</translation>
        </message>
        <message>
            <source>Blendmode Negation</source>
            <translation>Négation</translation>
        </message>
        <message>
            <source>Blendmode Ausschluss</source>
            <translation>Exclusion</translation>
        </message>
        <message>
            <source>Blendmode Invers Addieren</source>
            <translation>Addition inverse</translation>
        </message>
        <message>
            <source>Blendmode Negativ Multiplizieren</source>
            <translation>Écran</translation>
        </message>
        <message>
            <source>Blendmode Weiches Licht</source>
            <translation>Lumière tamisée</translation>
        </message>
        <message>
            <source>Blendmode Hartes Licht</source>
            <translation>Lumière crue</translation>
        </message>
        <message>
            <source>Blendmode Lineares Licht</source>
            <translation>Lumière linéaire</translation>
        </message>
        <message>
            <source>Blendmode Strahlendes Licht</source>
            <translation>Lumière vive</translation>
        </message>
        <message>
            <source>Blendmode Lichtpunkt</source>
            <translation>Lumière ponctuelle</translation>
        </message>
        <message>
            <source>Blendmode Farbig abwedeln</source>
            <translation>Densité couleur -</translation>
        </message>
        <message>
            <source>Blendmode Farbig nachbelichten</source>
            <translation>Densité couleur +</translation>
        </message>
        <message>
            <source>Blendmode Linear abwedeln</source>
            <translation>Densité linéaire -</translation>
        </message>
        <message>
            <source>Blendmode Linear nachbelichten</source>
            <translation>Densité linéaire +</translation>
        </message>
        <message>
            <source>Blendmode Reflektieren</source>
            <translation>Réflexion</translation>
        </message>
        <message>
            <source>Blendmode Leuchten</source>
            <translation>Lueur</translation>
        </message>
        <message>
            <source>Blendmode Farbe expandieren</source>
            <translation>Étendre la couleur</translation>
        </message>
        <message>
            <source>Blendmode Farbe komprimieren</source>
            <translation>Compresser la couleur</translation>
        </message>
        <message>
            <source>Blendmode Harte Mischung</source>
            <translation>Mélange maximal</translation>
        </message>
        <message>
            <source>Blendmode Quadratische Division</source>
            <translation>Division quadratique</translation>
        </message>
        <message>
            <source>Blendmode Phoenix</source>
            <translation>Phénix</translation>
        </message>
        <message>
            <source>Blendmode Division</source>
            <translation>Division</translation>
        </message>
        <message>
            <source>Blendmode Schatten dominieren</source>
            <translation>Ombres dominantes</translation>
        </message>
        <message>
            <source>Blendmode Mitteltöne dominieren</source>
            <translation>Tons moyens dominants</translation>
        </message>
        <message>
            <source>Blendmode Lichter dominieren</source>
            <translation>Hautes lumières dominantes</translation>
        </message>
        <message>
            <source>Blendmode Graustufen dominieren</source>
            <translation>Tons gris dominants</translation>
        </message>
        <message>
            <source>Blendmode Farben dominieren</source>
            <translation>Couleurs dominantes</translation>
        </message>
        <message>
            <source>Blendmode Rotkanal</source>
            <translation>Canal rouge seul</translation>
        </message>
        <message>
            <source>Blendmode Grünkanal</source>
            <translation>Canal vert seul</translation>
        </message>
        <message>
            <source>Blendmode Blaukanal</source>
            <translation>Canal bleu seul</translation>
        </message>
        <message>
            <source>Blendmode kein Rotkanal</source>
            <translation>Tout sauf le canal rouge</translation>
        </message>
        <message>
            <source>Blendmode kein Grünkanal</source>
            <translation>Tout sauf le canal vert</translation>
        </message>
        <message>
            <source>Blendmode kein Blaukanal</source>
            <translation>Tout sauf le canal bleu</translation>
        </message>
        <message>
            <source>Tooltip LayerMode Browser Button</source>
            <translation>Affiche côte à côte chaque mode de calque de cet opérateur sur l'image actuelle.</translation>
        </message>
        <message>
            <source>Deckkraft</source>
            <translation>Opacité</translation>
        </message>
        <message>
            <source>Tooltip LayerEffekt SpinBox</source>
            <translation>Opacité du calque de l'opérateur sur l'image en dessous.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButton Select</source>
            <translation>Peint les zones sur lesquelles agit cet opérateur.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonCopy Select</source>
            <translation>Copie les zones de cet opérateur dans le presse-papiers.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonPaste Select</source>
            <translation>Colle les zones du presse-papiers.</translation>
        </message>
        <message>
            <source>Tooltip GeometryButtonClear Select</source>
            <translation>Supprime toutes les zones de cet opérateur.</translation>
        </message>
        <message>
            <source>Tooltip SliderButton Texture Select</source>
            <translation>Choisit la texture que cet opérateur pose sur l'image.</translation>
        </message>
        <message>
            <source>keine Parameter verfügbar</source>
            <translation>aucun paramètre disponible</translation>
        </message>
        <message>
            <source>HDRPostProcessingDockWidget keenframe VERSION_NORMAL</source>
            <translation>&lt;b&gt;Mode expert&lt;/b&gt;&lt;br/&gt;Affinez les opérateurs du préréglage actuel : activez-les ou désactivez-les, changez leur ordre par glisser-déposer et réglez les paramètres de chaque opérateur sur sa page.</translation>
        </message>
        <message>
            <source>Finalisieren</source>
            <translation>Finaliser</translation>
        </message>
        <message>
            <source>tooltip Finalisieren Button</source>
            <translation>Mode finalisation : catégories d'accentuation, préréglages et touches finales.</translation>
        </message>
        <message>
            <source>Experte</source>
            <translation>Expert</translation>
        </message>
        <message>
            <source>tooltip Expertenmodus Button</source>
            <translation>Mode expert : la pile d'opérateurs du préréglage actuel et les paramètres de chaque opérateur.</translation>
        </message>
        <message>
            <source>Lupe</source>
            <translation>Loupe</translation>
        </message>
        <message>
            <source>Tonemapping</source>
            <translation>Tone mapping</translation>
        </message>
        <message>
            <source>tooltip Tonemapping groupBox</source>
            <translation>Les opérateurs de tone mapping.</translation>
        </message>
        <message>
            <source>Post-Processing Filter</source>
            <translation>Filtres de post-traitement</translation>
        </message>
        <message>
            <source>tooltip Post-Processing Filter groupBox</source>
            <translation>Tous les autres opérateurs, filtrés par catégorie.</translation>
        </message>
        <message>
            <source>alle aktivieren</source>
            <translation>Afficher toutes les catégories</translation>
        </message>
        <message>
            <source>Masken Filter</source>
            <translation>Filtres de masque</translation>
        </message>
        <message>
            <source>Kantenfilter</source>
            <translation>Filtres de contours</translation>
        </message>
        <message>
            <source>Geometriefilter</source>
            <translation>Filtres géométriques</translation>
        </message>
        <message>
            <source>Belichtungsfilter</source>
            <translation>Filtres d'exposition</translation>
        </message>
        <message>
            <source>Farbfilter</source>
            <translation>Filtres de couleur</translation>
        </message>
        <message>
            <source>Glättungsfilter</source>
            <translation>Filtres de lissage</translation>
        </message>
        <message>
            <source>künstlerische Filter</source>
            <translation>Filtres artistiques</translation>
        </message>
        <message>
            <source>alle deaktivieren</source>
            <translation>Masquer toutes les catégories</translation>
        </message>
        <message>
            <source>Web-Animationen</source>
            <translation>Animations web</translation>
        </message>
        <message>
            <source>tooltip Web-Animationen</source>
            <translation>Enregistre le résultat comme animation pour pages web.</translation>
        </message>
        <message>
            <source>Titel:</source>
            <translation>Titre :</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Title</source>
            <translation>Titre affiché avec l'animation.</translation>
        </message>
        <message>
            <source>Autor:</source>
            <translation>Auteur :</translation>
        </message>
        <message>
            <source>Tooltip WebAnim Autor</source>
            <translation>Auteur affiché avec l'animation.</translation>
        </message>
        <message>
            <source>Jpg-Qualität</source>
            <translation>Qualité JPEG</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>tooltip Jpg-Qualität</source>
            <translation>Qualité JPEG des images de l'animation.</translation>
        </message>
        <message>
            <source>Web-Animation speichern</source>
            <translation>Enregistrer l'animation web</translation>
        </message>
        <message>
            <source>tooltip Web-Animation speichern</source>
            <translation>Enregistre l'animation web.</translation>
        </message>
        <message>
            <source>gewählte Filter</source>
            <translation>Filtres choisis</translation>
        </message>
        <message>
            <source>tooltip gewählte Filter groupBox</source>
            <translation>Les opérateurs du préréglage actuel dans l'ordre de traitement. Décochez une ligne pour désactiver son opérateur ; faites glisser les lignes pour les réordonner.</translation>
        </message>
        <message>
            <source>alle gewählten Filter aktivieren</source>
            <translation>Activer tous les filtres choisis</translation>
        </message>
        <message>
            <source>alle bis zum selektierten Filter einschalten</source>
            <translation>Activer tous les filtres jusqu'au filtre sélectionné</translation>
        </message>
        <message>
            <source>nur selektierten Filter einschalten</source>
            <translation>Activer uniquement le filtre sélectionné</translation>
        </message>
        <message>
            <source>alle gewählten Filter deaktivieren</source>
            <translation>Désactiver tous les filtres choisis</translation>
        </message>
        <message>
            <source>360-Grad-Panoramamodus</source>
            <translation>Mode panorama 360°</translation>
        </message>
        <message>
            <source>tooltip 360 Grad Panorama mode</source>
            <translation>Traite l'image comme un panorama à 360° dont les bords gauche et droit se rejoignent.</translation>
        </message>
        <message>
            <source>Tooltip Radiusanzeige ein/aus</source>
            <translation>Affiche ou masque sur l'aperçu le rayon du curseur déplacé.</translation>
        </message>
        <message>
            <source>tooltip Radar groupBox</source>
            <translation>Avant/après autour de la souris. Cliquez pour changer de vue ; %1 verrouille la position.</translation>
        </message>
        <message>
            <source>Alle Operatoren entfernen</source>
            <translation>Supprimer tous les opérateurs</translation>
        </message>
        <message>
            <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
            <translation>Supprimer tous les opérateurs de la liste ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Layer Effekt: </source>
            <translation>Effet de calque : </translation>
        </message>
        <message>
            <source>Export -&gt; Lightroom</source>
            <translation>Exporter -&gt; Lightroom</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to LR</source>
            <translation>Finaliser et renvoyer le résultat à Lightroom.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop</source>
            <translation>Exporter -&gt; Photoshop</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop</source>
            <translation>Finaliser et renvoyer le résultat à Photoshop.</translation>
        </message>
        <message>
            <source>Export -&gt; Photoshop Elements</source>
            <translation>Exporter -&gt; Photoshop Elements</translation>
        </message>
        <message>
            <source>tooltip Abschließen and Export to Photoshop Elements</source>
            <translation>Finaliser et renvoyer le résultat à Photoshop Elements.</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>tooltip Export Abbrechen</source>
            <translation>Fermer le programme sans renvoyer de résultat.</translation>
        </message>
        <message>
            <source>Grauwandlung</source>
            <translation>Conversion en noir et blanc</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter Reset</source>
            <translation>Retirer le filtre coloré de la conversion en noir et blanc.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter weiss</source>
            <translation>Conversion neutre en noir et blanc sans filtre coloré.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter rot</source>
            <translation>Filtre rouge : ciel plus sombre, peau plus claire.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter orange</source>
            <translation>Filtre orange : plus de contraste dans le ciel.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter gelb</source>
            <translation>Filtre jaune : ciel légèrement plus sombre.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter grun</source>
            <translation>Filtre vert : feuillage plus clair.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter cyan</source>
            <translation>Filtre cyan : eau et ciel plus clairs.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter blau</source>
            <translation>Filtre bleu : ciel plus clair, peau plus sombre.</translation>
        </message>
        <message>
            <source>Tooltip Farbfilter violett</source>
            <translation>Filtre violet : tons bleus et rouges plus clairs.</translation>
        </message>
        <message>
            <source>Farbton</source>
            <translation>Teinte</translation>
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
            <translation>Teinte du filtre coloré de la conversion en noir et blanc.</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensité</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>tooltip Greyscale Intensity Slider</source>
            <translation>Force du filtre coloré de la conversion en noir et blanc.</translation>
        </message>
        <message>
            <source>Farbtonungen</source>
            <translation>Virages</translation>
        </message>
        <message>
            <source>tooltip Farbtonungen Groupbox</source>
            <translation>Virer le résultat vers un ton coloré.</translation>
        </message>
        <message>
            <source>Tooltip ColorTones Reset</source>
            <translation>Retirer le virage.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 1</source>
            <translation>Virage sépia chaud.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 2</source>
            <translation>Virage bleu froid.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 3</source>
            <translation>Virage vert.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 4</source>
            <translation>Virage cyan.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 5</source>
            <translation>Virage émeraude.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 6</source>
            <translation>Virage pourpre.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 7</source>
            <translation>Virage doré.</translation>
        </message>
        <message>
            <source>Tooltip Colortones 8</source>
            <translation>Virage rouge.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Deckkraft Slider</source>
            <translation>Opacité du virage sur l'image.</translation>
        </message>
        <message>
            <source>Sättigung</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>tooltip ColorTones Saturation Slider</source>
            <translation>Saturation du virage.</translation>
        </message>
        <message>
            <source>tooltip ColorTones Angle Slider</source>
            <translation>Teinte du virage.</translation>
        </message>
        <message>
            <source>Kratzer/Sensorverunreinigungen</source>
            <translation>Rayures/poussières du capteur</translation>
        </message>
        <message>
            <source>tooltip Kratzer &amp; Sensorfehler</source>
            <translation>Supprimer rayures et poussières du capteur en clonant une autre partie de l'image.</translation>
        </message>
        <message>
            <source>Korrekturfenster öffnen</source>
            <translation>Ouvrir la correction</translation>
        </message>
        <message>
            <source>tooltip Korrekturfenster Öffnen</source>
            <translation>Ouvre la fenêtre où l'on peint sur les rayures et taches du capteur.</translation>
        </message>
        <message>
            <source>tooltip Stencil an/aus</source>
            <translation>Afficher ou masquer les corrections peintes dans le résultat.</translation>
        </message>
        <message>
            <source>Bildschärfe</source>
            <translation>Netteté</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1</source>
            <translation>Tous les préréglages d'accentuation.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat4</source>
            <translation>Préréglages contre le flou de bougé.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3</source>
            <translation>Préréglages qui suppriment brume et brouillard.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2</source>
            <translation>Préréglages d'accentuation générale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat5</source>
            <translation>Préréglages pour portraits.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat6</source>
            <translation>Portrait d'origine sans préréglage.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat7</source>
            <translation>Image d'origine sans préréglage.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Preset Combobox</source>
            <translation>Choisir un préréglage d'accentuation de la catégorie sélectionnée.</translation>
        </message>
        <message>
            <source>Automatisch einstellen</source>
            <translation>Réglage automatique</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Auto</source>
            <translation>Analyse l'image et choisit un préréglage d'accentuation générale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Auto</source>
            <translation>Analyse l'image et choisit un préréglage contre le flou ou la brume.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Auto</source>
            <translation>Analyse l'image et choisit un préréglage portrait.</translation>
        </message>
        <message>
            <source>Methode</source>
            <translation>Méthode</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp1 Allgemein</source>
            <translation>Accentuation générale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp2 DeBlur</source>
            <translation>Réduire le bougé et le flou.</translation>
        </message>
        <message>
            <source>Tooltip SharpenTyp3 Portrait</source>
            <translation>Accentuation portrait qui garde la peau douce.</translation>
        </message>
        <message>
            <source>Schärfen-Farbraum</source>
            <translation>Espace colorimétrique d'accentuation</translation>
        </message>
        <message>
            <source>Tooltip SchärfenFarbraum Label</source>
            <translation>Les poids des couleurs avec lesquels l'accentuation évalue la luminosité.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Mittelwert</source>
            <translation>Poids mesurés sur l'image.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB Auge</source>
            <translation>Poids de l'œil humain (par défaut).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB weiss</source>
            <translation>Poids égaux pour le rouge, le vert et le bleu.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB rot</source>
            <translation>Accentuer surtout le canal rouge.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB orange</source>
            <translation>Accentuer surtout rouge et vert (orange).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB gelb</source>
            <translation>Accentuer surtout rouge et vert (jaune).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB grun</source>
            <translation>Accentuer surtout le canal vert.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB cyan</source>
            <translation>Accentuer surtout vert et bleu (cyan).</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB blau</source>
            <translation>Accentuer surtout le canal bleu.</translation>
        </message>
        <message>
            <source>Tooltip DeNoiseRGB violett</source>
            <translation>Accentuer surtout rouge et bleu (violet).</translation>
        </message>
        <message>
            <source>Allgemeine Bildschärfe</source>
            <translation>Netteté générale</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat1 Reset</source>
            <translation>Réinitialiser l'accentuation générale.</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypLum</source>
            <translation>Accentuer la luminosité seulement.</translation>
        </message>
        <message>
            <source>Helligkeit</source>
            <translation>Luminosité</translation>
        </message>
        <message>
            <source>Tooltip SharpenCatTypRGB</source>
            <translation>Accentuer chaque canal de couleur.</translation>
        </message>
        <message>
            <source>Farbe</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Netteté</translation>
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
            <translation>Force de l'accentuation.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualité</translation>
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
            <translation>Qualité de l'accentuation ; les valeurs élevées prennent plus de temps.</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Débruitage</translation>
        </message>
        <message>
            <source>Tooltip Cat1 DeNoise Slider</source>
            <translation>Réduction du bruit avant l'accentuation.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Réduire le flou de bougé</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat2 Reset</source>
            <translation>Réinitialiser la réduction du flou.</translation>
        </message>
        <message>
            <source>Korrektur</source>
            <translation>Correction</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Schärfe Slider</source>
            <translation>Force de la correction du flou.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Rayon</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Radius Slider</source>
            <translation>Taille du flou à corriger.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Quality Slider</source>
            <translation>Qualité de la correction du flou.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finesse</translation>
        </message>
        <message>
            <source>Tooltip Cat2 Feinheit Slider</source>
            <translation>Finesse des détails corrigés.</translation>
        </message>
        <message>
            <source>Tooltip Cat2 DeNoise Slider</source>
            <translation>Réduction du bruit de la correction du flou.</translation>
        </message>
        <message>
            <source>Porträt optimieren</source>
            <translation>Optimiser le portrait</translation>
        </message>
        <message>
            <source>Tooltip SharpenCat3 Reset</source>
            <translation>Réinitialiser l'accentuation portrait.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Schärfe Slider</source>
            <translation>Force de l'accentuation portrait.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 Feinheit Slider</source>
            <translation>Finesse des détails accentués.</translation>
        </message>
        <message>
            <source>Tooltip Cat3 DeNoise Slider</source>
            <translation>Lissage de la peau et du bruit.</translation>
        </message>
        <message>
            <source>Fotografische Einstellungen</source>
            <translation>Réglages photographiques</translation>
        </message>
        <message>
            <source>Tooltip SharpenGeneral Reset</source>
            <translation>Réinitialiser les réglages photographiques.</translation>
        </message>
        <message>
            <source>Dunst entfernen</source>
            <translation>Supprimer la brume</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Dunst Slider</source>
            <translation>Supprime brume et brouillard.</translation>
        </message>
        <message>
            <source>Brillance</source>
            <translation>Brillance</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brillance Slider</source>
            <translation>Étale les tons pour une image éclatante.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Brightness Slider</source>
            <translation>Luminosité de l'image.</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Color Slider</source>
            <translation>Intensité des couleurs de l'image.</translation>
        </message>
        <message>
            <source>Struktur</source>
            <translation>Structure</translation>
        </message>
        <message>
            <source>Tooltip Sharpen Struktur Slider</source>
            <translation>Contraste local des structures fines.</translation>
        </message>
        <message>
            <source>Korrektur nicht notwendig</source>
            <translation>Correction inutile</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den Eindruck der Überschärfung zu vermeiden.</source>
            <translation>Votre photo semble déjà nette. Une correction du flou est déconseillée, pour éviter un aspect suraccentué.</translation>
        </message>
        <message>
            <source>Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst &amp; Nebelkorrektur wird abgeraten.</source>
            <translation>La photo semble déjà éclatante. Une correction de brume et brouillard est déconseillée.</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Deblur</source>
            <translation>Image d'origine (défloutage)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Allg</source>
            <translation>Image d'origine (général)</translation>
        </message>
        <message>
            <source>ShPr: Originalbild-Portrait</source>
            <translation>Image d'origine (portrait)</translation>
        </message>
        <message>
            <source>ShPr: Schärfe leicht verbessern</source>
            <translation>Améliorer légèrement la netteté</translation>
        </message>
        <message>
            <source>ShPr: Schärfe verbessern</source>
            <translation>Améliorer la netteté</translation>
        </message>
        <message>
            <source>ShPr: Schärfe stark verbessern</source>
            <translation>Améliorer fortement la netteté</translation>
        </message>
        <message>
            <source>ShPr: Schärfe sehr stark verbessern</source>
            <translation>Améliorer très fortement la netteté</translation>
        </message>
        <message>
            <source>ShPr: farbstarkes Bild schärfen</source>
            <translation>Accentuer une image colorée</translation>
        </message>
        <message>
            <source>ShPr: leichten Dunst entfernen</source>
            <translation>Supprimer une brume légère</translation>
        </message>
        <message>
            <source>ShPr: deutlichen Dunst entfernen</source>
            <translation>Supprimer une brume marquée</translation>
        </message>
        <message>
            <source>ShPr: starken Dunst entfernen</source>
            <translation>Supprimer une brume forte</translation>
        </message>
        <message>
            <source>ShPr: intensiven Dunst entfernen</source>
            <translation>Supprimer une brume intense</translation>
        </message>
        <message>
            <source>ShPr: geringe Verwacklung korrigieren</source>
            <translation>Corriger un léger bougé</translation>
        </message>
        <message>
            <source>ShPr: feine Verwacklung korrigieren</source>
            <translation>Corriger un bougé fin</translation>
        </message>
        <message>
            <source>ShPr: deutliche Verwacklung korrigieren</source>
            <translation>Corriger un bougé marqué</translation>
        </message>
        <message>
            <source>ShPr: starke Verwacklung korrigieren</source>
            <translation>Corriger un fort bougé</translation>
        </message>
        <message>
            <source>ShPr: intensive Verwacklung korrigieren</source>
            <translation>Corriger un bougé intense</translation>
        </message>
        <message>
            <source>ShPr: maximale Verwacklung korrigieren</source>
            <translation>Corriger un bougé maximal</translation>
        </message>
        <message>
            <source>ShPr: Porträt - geringe Schärfe</source>
            <translation>Portrait - netteté légère</translation>
        </message>
        <message>
            <source>ShPr: Porträt - feine Schärfe</source>
            <translation>Portrait - netteté fine</translation>
        </message>
        <message>
            <source>ShPr: Porträt - deutliche Schärfe</source>
            <translation>Portrait - netteté marquée</translation>
        </message>
        <message>
            <source>ShPr: Porträt - hohe Schärfe</source>
            <translation>Portrait - netteté élevée</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Soft-Look</source>
            <translation>Portrait - effet doux</translation>
        </message>
        <message>
            <source>ShPr: Porträt - Schwarz-Weiß</source>
            <translation>Portrait - noir et blanc</translation>
        </message>
        <message>
            <source>ShPr: Benutzer</source>
            <translation>Réglages utilisateur</translation>
        </message>
        <message>
            <source>Filmtyp</source>
            <translation>Type de film</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp ResetButton</source>
            <translation>Revenir à aucun type de film.</translation>
        </message>
        <message>
            <source>Tooltip FilmType Browser Button</source>
            <translation>Affiche l'image avec chaque type de film, pour choisir.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp</source>
            <translation>Le rendu film appliqué à l'image.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PreButton</source>
            <translation>Appliquer le type de film avant les effets de la pile.</translation>
        </message>
        <message>
            <source>Tooltip Filmtyp PostButton</source>
            <translation>Appliquer le type de film après les effets de la pile.</translation>
        </message>
        <message>
            <source>tooltip Filmtype Intensity Slider</source>
            <translation>Intensité du rendu film.</translation>
        </message>
        <message>
            <source>Körnung</source>
            <translation>Grain</translation>
        </message>
        <message>
            <source>tooltip Filmtype Graining Slider</source>
            <translation>Quantité de grain argentique.</translation>
        </message>
        <message>
            <source>Optimierungs-Assistent</source>
            <translation>Assistant d'optimisation</translation>
        </message>
        <message>
            <source>tooltip Optimierungs-Assistent</source>
            <translation>Propose des valeurs optimales pour bruit, tonalité, clarté, couleur et netteté.</translation>
        </message>
        <message>
            <source>Tooltip OptimizerVarianten Browser Button</source>
            <translation>Affiche l'image avec chaque type d'optimisation, pour choisir.</translation>
        </message>
        <message>
            <source>Tooltip OptimizeType Combobox</source>
            <translation>Le caractère de l'optimisation.</translation>
        </message>
        <message>
            <source>Optimierungstyp: natürlich</source>
            <translation>Optimisation : naturelle</translation>
        </message>
        <message>
            <source>Optimierungstyp: brillant</source>
            <translation>Optimisation : éclatante</translation>
        </message>
        <message>
            <source>Optimierungstyp: fein</source>
            <translation>Optimisation : fine</translation>
        </message>
        <message>
            <source>Optimierungstyp: weich</source>
            <translation>Optimisation : douce</translation>
        </message>
        <message>
            <source>Optimierungstyp: intensiv</source>
            <translation>Optimisation : intense</translation>
        </message>
        <message>
            <source>Optimierungstyp: gedeckte Farben</source>
            <translation>Optimisation : couleurs sourdes</translation>
        </message>
        <message>
            <source>Optimierungstyp: High Key</source>
            <translation>Optimisation : high key</translation>
        </message>
        <message>
            <source>Optimierungstyp: Low Key</source>
            <translation>Optimisation : low key</translation>
        </message>
        <message>
            <source>Tooltip Optimizer Reset</source>
            <translation>Efface toutes les tendances apprises par l'optimiseur.</translation>
        </message>
        <message>
            <source>Alle aktivieren</source>
            <translation>Tout activer</translation>
        </message>
        <message>
            <source>tooltip Optimize Alle aktivieren</source>
            <translation>Active toutes les optimisations.</translation>
        </message>
        <message>
            <source>Alle abschalten</source>
            <translation>Tout désactiver</translation>
        </message>
        <message>
            <source>tooltip Optimize Alles abschalten</source>
            <translation>Désactive toutes les optimisations.</translation>
        </message>
        <message>
            <source>tooltip OptimizerOpacity Slider</source>
            <translation>Intensité des optimisations appliquées.</translation>
        </message>
        <message>
            <source>optimale Entrauschung</source>
            <translation>Débruitage optimal</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Optimal</source>
            <translation>Réduit le bruit de la quantité proposée.</translation>
        </message>
        <message>
            <source>schwächer</source>
            <translation>plus faible</translation>
        </message>
        <message>
            <source>stärker</source>
            <translation>plus fort</translation>
        </message>
        <message>
            <source>tooltip Entrauschen Slider</source>
            <translation>Moins ou plus de débruitage que proposé.</translation>
        </message>
        <message>
            <source>optimaler Tonwert</source>
            <translation>Tonalité optimale</translation>
        </message>
        <message>
            <source>tooltip Gamma Optimal</source>
            <translation>Règle la luminosité proposée des tons moyens.</translation>
        </message>
        <message>
            <source>dunkel</source>
            <translation>sombre</translation>
        </message>
        <message>
            <source>hell</source>
            <translation>clair</translation>
        </message>
        <message>
            <source>tooltip Gamma Slider</source>
            <translation>Tons moyens plus sombres ou plus clairs que proposé.</translation>
        </message>
        <message>
            <source>optimale Klarheit</source>
            <translation>Clarté optimale</translation>
        </message>
        <message>
            <source>tooltip Klarheit Optimal</source>
            <translation>Ajoute le contraste local proposé.</translation>
        </message>
        <message>
            <source>tooltip Klarheit Slider</source>
            <translation>Moins ou plus de clarté que proposé.</translation>
        </message>
        <message>
            <source>optimale Dynamik</source>
            <translation>Vibrance optimale</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Optimal</source>
            <translation>Règle l'intensité des couleurs proposée.</translation>
        </message>
        <message>
            <source>tooltip Farbdynamik Slider</source>
            <translation>Moins ou plus de couleur que proposé.</translation>
        </message>
        <message>
            <source>optimale Schärfe</source>
            <translation>Netteté optimale</translation>
        </message>
        <message>
            <source>tooltip Schärfen Optimal</source>
            <translation>Accentue de la quantité proposée.</translation>
        </message>
        <message>
            <source>tooltip Schärfen Slider</source>
            <translation>Moins ou plus d'accentuation que proposé.</translation>
        </message>
        <message>
            <source>Alle Trends löschen?</source>
            <translation>Effacer toutes les tendances ?</translation>
        </message>
        <message>
            <source>Sollen alle Trends gelöscht werden?</source>
            <translation>Faut-il effacer toutes les tendances ?</translation>
        </message>
        <message>
            <source>Optimierungen einschalten?</source>
            <translation>Activer les optimisations ?</translation>
        </message>
        <message>
            <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
            <translation>Pour bien comparer les réglages de l'assistant d'optimisation, les optimisations de tonalité et de clarté doivent être actives. Voulez-vous les activer ?</translation>
        </message>
        <message>
            <source>Lichtwirkung</source>
            <translation>Effet de lumière</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung im Tonemapping</source>
            <translation>Intensité du tone mapping sur l'image.</translation>
        </message>
        <message>
            <source>Tageslicht</source>
            <translation>Lumière du jour</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Tageslicht</source>
            <translation>Rendu lumière du jour naturel : le tone mapping agit une fois.</translation>
        </message>
        <message>
            <source>Dämmerung</source>
            <translation>Crépuscule</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Dämmerung</source>
            <translation>Rendu crépusculaire : le tone mapping agit deux fois.</translation>
        </message>
        <message>
            <source>Nacht</source>
            <translation>Nuit</translation>
        </message>
        <message>
            <source>tooltip Lichtwirkung Nacht</source>
            <translation>Rendu nocturne : le tone mapping agit trois fois.</translation>
        </message>
        <message>
            <source>Detailschutz</source>
            <translation>Protection des détails</translation>
        </message>
        <message>
            <source>tooltip TM Detailschutz Slider</source>
            <translation>Protège les fins détails des contours contre le tone mapping.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ keiner</source>
            <translation>Aucun type de structure.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Landschaft</source>
            <translation>Paysage : prairies, ciel et nuages.</translation>
        </message>
        <message>
            <source>organisch</source>
            <translation>organique</translation>
        </message>
        <message>
            <source>blauer Himmel</source>
            <translation>ciel bleu</translation>
        </message>
        <message>
            <source>Wolken/Nebel</source>
            <translation>nuages/brouillard</translation>
        </message>
        <message>
            <source>andere</source>
            <translation>autre</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Altstadt</source>
            <translation>Vieille ville : ciel, bois et pierre.</translation>
        </message>
        <message>
            <source>Himmel</source>
            <translation>ciel</translation>
        </message>
        <message>
            <source>Holz/Steine</source>
            <translation>bois/pierre</translation>
        </message>
        <message>
            <source>Beton/Wolken</source>
            <translation>béton/nuages</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Strand</source>
            <translation>Plage : sable, eau et embruns.</translation>
        </message>
        <message>
            <source>Sand</source>
            <translation>sable</translation>
        </message>
        <message>
            <source>Wasser/Himmel</source>
            <translation>eau/ciel</translation>
        </message>
        <message>
            <source>Wolken/Gischt</source>
            <translation>nuages/embruns</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Blumen</source>
            <translation>Fleurs : fleurs et feuilles.</translation>
        </message>
        <message>
            <source>Blüten</source>
            <translation>fleurs</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wald</source>
            <translation>Forêt : feuillage vert et d'automne.</translation>
        </message>
        <message>
            <source>grünes Laub</source>
            <translation>feuillage vert</translation>
        </message>
        <message>
            <source>Herbstlaub</source>
            <translation>feuillage d'automne</translation>
        </message>
        <message>
            <source>Himmel/Wolken</source>
            <translation>ciel/nuages</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Wüste</source>
            <translation>Désert : sable et pierre.</translation>
        </message>
        <message>
            <source>Sand/Steine</source>
            <translation>sable/pierre</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schneeberge</source>
            <translation>Montagnes enneigées : neige, ciel et végétation.</translation>
        </message>
        <message>
            <source>Schnee/Wolken</source>
            <translation>neige/nuages</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Schärfe</source>
            <translation>Classes par netteté.</translation>
        </message>
        <message>
            <source>hohe Schärfe</source>
            <translation>netteté élevée</translation>
        </message>
        <message>
            <source>mittlere Schärfe</source>
            <translation>netteté moyenne</translation>
        </message>
        <message>
            <source>geringe Schärfe</source>
            <translation>netteté faible</translation>
        </message>
        <message>
            <source>leer</source>
            <translation>vide</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Helligkeit</source>
            <translation>Classes par luminosité.</translation>
        </message>
        <message>
            <source>Lichter</source>
            <translation>hautes lumières</translation>
        </message>
        <message>
            <source>Mitteltöne</source>
            <translation>tons moyens</translation>
        </message>
        <message>
            <source>Schatten</source>
            <translation>ombres</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Farbe</source>
            <translation>Classes par intensité de couleur.</translation>
        </message>
        <message>
            <source>kräftige Farbe</source>
            <translation>couleur intense</translation>
        </message>
        <message>
            <source>normale Farbe</source>
            <translation>couleur normale</translation>
        </message>
        <message>
            <source>gringe Farbe</source>
            <translation>couleur faible</translation>
        </message>
        <message>
            <source>Struktur-Assistent</source>
            <translation>Assistant de structure</translation>
        </message>
        <message>
            <source>tooltip Struktur-Assistent</source>
            <translation>Pondère les types de contenu de la scène choisie.</translation>
        </message>
        <message>
            <source>tooltip Struktur anzeigen</source>
            <translation>Affiche la structure détectée.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Zero</source>
            <translation>Met chaque classe à 0 %.</translation>
        </message>
        <message>
            <source>tooltip Struktur Typ Full</source>
            <translation>Met chaque classe à 100 %.</translation>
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
            <translation>Le poids de ce type de contenu.</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Lissage</translation>
        </message>
        <message>
            <source>tooltip Struktur Glättung Slider</source>
            <translation>Douceur de la transition entre les classes.</translation>
        </message>
        <message>
            <source>Geometrien einfügen</source>
            <translation>Coller les géométries</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
            <translation>Coller toutes les géométries du presse-papiers ?</translation>
        </message>
        <message>
            <source>Alle Geometrien löschen</source>
            <translation>Supprimer toutes les géométries</translation>
        </message>
        <message>
            <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
            <translation>Supprimer toutes les géométries de cet effet ?</translation>
        </message>
        <message>
            <source>Titel Echtzeit-Wiedergabe</source>
            <translation>Lecture en temps réel</translation>
        </message>
        <message>
            <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
            <translation>La lecture en temps réel ne fonctionne qu'en mode aperçu. Activer le mode aperçu ?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetCombineWindow</name>
        <message>
            <source>Voreinstellungen kombinieren</source>
            <translation>Combiner des préréglages</translation>
        </message>
        <message>
            <source>PostProcessing Preset A</source>
            <translation>Premier préréglage : ses opérateurs passent en premier.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox A</source>
            <translation>Aperçu du premier préréglage.</translation>
        </message>
        <message>
            <source>PostProcessing Preset B</source>
            <translation>Second préréglage : ses opérateurs s'ajoutent après ceux du premier.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox B</source>
            <translation>Aperçu du second préréglage.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox Result</source>
            <translation>Aperçu du préréglage combiné.</translation>
        </message>
        <message>
            <source>Addieren</source>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>Kombinieren</source>
            <translation>Combiner</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Kombinieren ausführen</source>
            <translation>Enregistrer le préréglage combiné comme nouveau préréglage utilisateur</translation>
        </message>
        <message>
            <source>Kombinieren abbrechen</source>
            <translation>Fermer sans combiner</translation>
        </message>
        <message>
            <source>HDRPresetCombineWindow Addition</source>
            <translation>&lt;h3&gt;Combiner des préréglages&lt;/h3&gt;&lt;p&gt;Choisissez deux préréglages. Le préréglage combiné exécute les opérateurs du premier puis ceux du second. &lt;b&gt;Combiner&lt;/b&gt; demande un nom et ajoute le résultat à vos préréglages utilisateur.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Saisissez un nom :</translation>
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
            <translation>Dupliquer</translation>
        </message>
        <message>
            <source>Zurücksetzen</source>
            <translation>Réinitialiser</translation>
        </message>
        <message>
            <source>Einstellungen speichern</source>
            <translation>Enregistrer les réglages</translation>
        </message>
        <message>
            <source>Umbenennen</source>
            <translation>Renommer</translation>
        </message>
        <message>
            <source>Löschen</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Nach oben</source>
            <translation>Monter</translation>
        </message>
        <message>
            <source>Nach unten</source>
            <translation>Descendre</translation>
        </message>
        <message>
            <source>Voreinstellung kopieren</source>
            <translation>Copier le préréglage</translation>
        </message>
        <message>
            <source>Vergeben sie einen Namen:</source>
            <translation>Saisissez un nom :</translation>
        </message>
        <message>
            <source>Kopie</source>
            <translation>copie</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Voreinstellung umbenennen</source>
            <translation>Renommer le préréglage</translation>
        </message>
        <message>
            <source>Vergeben sie einen neuen Namen:</source>
            <translation>Saisissez un nouveau nom :</translation>
        </message>
        <message>
            <source>Voreinstellung zurücksetzen</source>
            <translation>Réinitialiser le préréglage</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich zurückgesetzt werden?</source>
            <translation>Voulez-vous vraiment réinitialiser le préréglage « %1 » ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Voreinstellung löschen</source>
            <translation>Supprimer le préréglage</translation>
        </message>
        <message>
            <source>Soll die Voreinstellung "%1" wirklich gelöscht werden?</source>
            <translation>Voulez-vous vraiment supprimer le préréglage « %1 » ?</translation>
        </message>
    </context>
    <context>
        <name>HDRPresetsDockWidget</name>
        <message>
            <source>Alle</source>
            <translation>Tous</translation>
        </message>
        <message>
            <source>Benutzer</source>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>Natürlich</source>
            <translation>Naturel</translation>
        </message>
        <message>
            <source>Surreal</source>
            <translation>Surréaliste</translation>
        </message>
        <message>
            <source>Landschaft</source>
            <translation>Paysage</translation>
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
            <translation>Artistique</translation>
        </message>
        <message>
            <source>Critical error</source>
            <translation>Erreur critique</translation>
        </message>
        <message>
            <source>No post-processing presets found! Please reinstall...</source>
            <translation>Aucun préréglage de post-traitement trouvé ! Veuillez réinstaller le programme.</translation>
        </message>
        <message>
            <source>tooltip Preset Groupbox</source>
            <translation>Cliquez pour appliquer ce préréglage à l'image.</translation>
        </message>
        <message>
            <source>HDRPresetsDockWidget keenframe</source>
            <translation>&lt;h3&gt;Préréglages&lt;/h3&gt;&lt;p&gt;Chaque vignette montre un préréglage appliqué à votre image. Cliquez sur une vignette pour l'appliquer ; les boutons du haut n'affichent que les préréglages d'une catégorie. Clic droit sur une vignette pour la dupliquer, la réinitialiser ou la déplacer, et sur le panneau pour combiner, importer, exporter, créer une galerie ou parcourir les préréglages.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Kombinieren…</source>
            <translation>Combiner…</translation>
        </message>
        <message>
            <source>Importieren…</source>
            <translation>Importer…</translation>
        </message>
        <message>
            <source>Exportieren…</source>
            <translation>Exporter…</translation>
        </message>
        <message>
            <source>Galerie erzeugen…</source>
            <translation>Créer une galerie…</translation>
        </message>
        <message>
            <source>Voreinstellungen durchsuchen…</source>
            <translation>Parcourir les préréglages…</translation>
        </message>
        <message>
            <source>Presets importieren</source>
            <translation>Importer des préréglages</translation>
        </message>
        <message>
            <source>Importierte Presets:</source>
            <translation>Préréglages importés :</translation>
        </message>
        <message>
            <source>Bereits vorhandene Presets:</source>
            <translation>Préréglages déjà présents :</translation>
        </message>
        <message>
            <source>Inkompatible Presets:</source>
            <translation>Préréglages incompatibles :</translation>
        </message>
        <message>
            <source>Fehlerhafte Presets:</source>
            <translation>Préréglages défectueux :</translation>
        </message>
        <message>
            <source>Zu Addons gehörende Presets:</source>
            <translation>Préréglages appartenant à des extensions :</translation>
        </message>
        <message>
            <source>Preset Import Messagetitle</source>
            <translation>Import de préréglages</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>MyPreset</source>
            <translation>Mon préréglage</translation>
        </message>
        <message>
            <source>Preset exportieren</source>
            <translation>Exporter le préréglage</translation>
        </message>
        <message>
            <source>Vorschaumodus?</source>
            <translation>Mode aperçu ?</translation>
        </message>
        <message>
            <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
            <translation>Créer la galerie à la taille de l'aperçu ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Speicherpfad auswählen</source>
            <translation>Choisir un dossier</translation>
        </message>
        <message>
            <source>Originalbild</source>
            <translation>Image d'origine</translation>
        </message>
        <message>
            <source>Berechnung abbrechen?</source>
            <translation>Arrêter le calcul ?</translation>
        </message>
        <message>
            <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
            <translation>Voulez-vous vraiment arrêter la création de la galerie ?</translation>
        </message>
        <message>
            <source>Gallery</source>
            <translation>Galerie</translation>
        </message>
        <message>
            <source>Kamera</source>
            <translation>Appareil</translation>
        </message>
        <message>
            <source>ISO</source>
            <translation>ISO</translation>
        </message>
        <message>
            <source>created with</source>
            <translation>créé avec</translation>
        </message>
        <message>
            <source>Leere Auswahl</source>
            <translation>Sélection vide</translation>
        </message>
        <message>
            <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
            <translation>Aucun préréglage n'est affiché pour le moment</translation>
        </message>
        <message>
            <source>Viele Bilder zur Berechnung</source>
            <translation>Beaucoup d'images à calculer</translation>
        </message>
        <message>
            <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
            <translation>Un très grand nombre de préréglages est affiché pour le navigateur. Voulez-vous vraiment tous les calculer ?</translation>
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
            <translation>Progression</translation>
        </message>
    </context>
    <context>
        <name>HDRProgressWindow</name>
        <message>
            <source>Fortfahren</source>
            <translation>Continuer</translation>
        </message>
        <message>
            <source>Abbrechen</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
            <translation>Une erreur s'est produite : lisez le journal, puis continuez</translation>
        </message>
    </context>
    <context>
        <name>HDRRAWDevelopmentWindow</name>
        <message>
            <source>1st order BSpline</source>
            <translation>B-spline du premier ordre</translation>
        </message>
        <message>
            <source>bilinear</source>
            <translation>Bilinéaire</translation>
        </message>
        <message>
            <source>cubic bspline</source>
            <translation>B-spline cubique</translation>
        </message>
        <message>
            <source>cubic</source>
            <translation>Bicubique</translation>
        </message>
        <message>
            <source>O-Spline</source>
            <translation>O-spline</translation>
        </message>
        <message>
            <source>sinc filter</source>
            <translation>Filtre sinc (Lanczos)</translation>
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
            <translation>Pas d'interpolation</translation>
        </message>
        <message>
            <source>Interpolation linear</source>
            <translation>Interpolation linéaire</translation>
        </message>
        <message>
            <source>Interpolation quadratisch</source>
            <translation>Interpolation quadratique</translation>
        </message>
        <message>
            <source>Interpolation kubisch</source>
            <translation>Interpolation cubique</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve</source>
            <translation>Interpolation en S</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve quadratisch</source>
            <translation>Interpolation en S quadratique</translation>
        </message>
        <message>
            <source>Interpolation S-Kurve kubisch</source>
            <translation>Interpolation en S cubique</translation>
        </message>
        <message>
            <source>Landschaft/Himmel</source>
            <translation>Paysage/ciel</translation>
        </message>
        <message>
            <source>Straßen/Gebäude</source>
            <translation>Rues/bâtiments</translation>
        </message>
        <message>
            <source>Menschen/Tiere</source>
            <translation>Personnes/animaux</translation>
        </message>
        <message>
            <source>Sportwagen/Feuer</source>
            <translation>Voitures rapides/feu</translation>
        </message>
        <message>
            <source>RAW-Entwicklung keenframe</source>
            <translation>Développement RAW Keenframe</translation>
        </message>
        <message>
            <source>ImageType</source>
            <translation>Type d'image</translation>
        </message>
        <message>
            <source>Tooltip Groupbox ImageType</source>
            <translation>Choisissez le type de scène que montre l'image</translation>
        </message>
        <message>
            <source>Tooltip ImageType Landschaft</source>
            <translation>Paysage</translation>
        </message>
        <message>
            <source>Tooltip ImageType Architektur</source>
            <translation>Architecture</translation>
        </message>
        <message>
            <source>Tooltip ImageType Nachtaufnahme</source>
            <translation>Photo de nuit</translation>
        </message>
        <message>
            <source>Tooltip ImageType Portrait</source>
            <translation>Portrait</translation>
        </message>
        <message>
            <source>Tooltip ImageType alteGewölbe</source>
            <translation>Voûtes et caves anciennes</translation>
        </message>
        <message>
            <source>Tooltip ImageType Innenaufnahmen</source>
            <translation>Intérieur</translation>
        </message>
        <message>
            <source>Tooltip ImageType Botanik</source>
            <translation>Plantes et fleurs</translation>
        </message>
        <message>
            <source>Tooltip ImageType Gewaesser</source>
            <translation>Eau</translation>
        </message>
        <message>
            <source>Tooltip ImageType Makroaufnahme</source>
            <translation>Macrophotographie</translation>
        </message>
        <message>
            <source>Skalierung</source>
            <translation>Mise à l'échelle</translation>
        </message>
        <message>
            <source>RAW Skalierung Groupbox</source>
            <translation>Redimensionner l'image au chargement</translation>
        </message>
        <message>
            <source>RAW Skalierung Spinbox</source>
            <translation>Taille de l'image chargée en pour cent de l'original</translation>
        </message>
        <message>
            <source>RAW Skalierung Methode</source>
            <translation>Filtre utilisé pour le redimensionnement</translation>
        </message>
        <message>
            <source>Farbraum</source>
            <translation>Espace colorimétrique</translation>
        </message>
        <message>
            <source>RAW Farbraum Groupbox</source>
            <translation>Développe les fichiers RAW dans l'espace colorimétrique choisi et y convertit les autres images au chargement ; les images enregistrées portent son profil de couleur</translation>
        </message>
        <message>
            <source>RAW Farbraum</source>
            <translation>Espace colorimétrique dans lequel l'image est développée ou convertie</translation>
        </message>
        <message>
            <source>Weißabgleich</source>
            <translation>Balance des blancs</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Groupbox</source>
            <translation>Corriger la couleur de la lumière au chargement de l'image</translation>
        </message>
        <message>
            <source>RAW-Optionen</source>
            <translation>Options RAW</translation>
        </message>
        <message>
            <source>RAW Optionen Groupbox</source>
            <translation>Options pour les fichiers RAW</translation>
        </message>
        <message>
            <source>automatische Optimieren</source>
            <translation>Optimisation automatique</translation>
        </message>
        <message>
            <source>tooltip RAW auto-Optimize </source>
            <translation>Optimiser automatiquement les données RAW</translation>
        </message>
        <message>
            <source>automatische Drehung</source>
            <translation>Rotation automatique</translation>
        </message>
        <message>
            <source>RAW Exif Orientation Automatic Rotate</source>
            <translation>Pivoter l'image selon l'orientation enregistrée par l'appareil</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Réduction du bruit</translation>
        </message>
        <message>
            <source>RAW DeNoise Groupbox</source>
            <translation>Réduire le bruit au chargement de l'image</translation>
        </message>
        <message>
            <source>Qualität normal</source>
            <translation>Qualité normale</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality normal</source>
            <translation>Réduction du bruit normale : rapide</translation>
        </message>
        <message>
            <source>Qualität hoch</source>
            <translation>Haute qualité</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality hoch</source>
            <translation>Réduction du bruit de luminance : garde plus de détails</translation>
        </message>
        <message>
            <source>Qualität ultra</source>
            <translation>Qualité ultra</translation>
        </message>
        <message>
            <source>Tooltip DeNoise Quality ultra</source>
            <translation>Forte réduction du bruit de luminance</translation>
        </message>
        <message>
            <source>Schärfe</source>
            <translation>Netteté</translation>
        </message>
        <message>
            <source>scharf</source>
            <translation>net</translation>
        </message>
        <message>
            <source>weich</source>
            <translation>doux</translation>
        </message>
        <message>
            <source>%</source>
            <translation>%</translation>
        </message>
        <message>
            <source>RAW DeNoise Slider Schärfe</source>
            <translation>De net (peu de débruitage) à doux (beaucoup de débruitage)</translation>
        </message>
        <message>
            <source>dunkle Bilder stärker entrauschen</source>
            <translation>Débruiter davantage les images sombres</translation>
        </message>
        <message>
            <source>RAW DeNoise dunklere Bilder</source>
            <translation>Les tons sombres sont plus débruités que les tons clairs</translation>
        </message>
        <message>
            <source>Hotpixel korrigieren</source>
            <translation>Corriger les pixels chauds</translation>
        </message>
        <message>
            <source>RAW DeNoise HotPixel</source>
            <translation>Supprimer les pixels isolés trop clairs du capteur</translation>
        </message>
        <message>
            <source>Optimierung der Belichtung</source>
            <translation>Optimisation de l'exposition</translation>
        </message>
        <message>
            <source>RAW Optimize Groupbox</source>
            <translation>Optimiser l'exposition au chargement de l'image</translation>
        </message>
        <message>
            <source>Belichtung optimieren</source>
            <translation>Optimiser l'exposition</translation>
        </message>
        <message>
            <source>RAW Optimize Belichtung optimieren</source>
            <translation>Égaliser la luminosité des expositions</translation>
        </message>
        <message>
            <source>dunkle Bereiche farblich optimieren</source>
            <translation>Optimiser la couleur des zones sombres</translation>
        </message>
        <message>
            <source>RAW Optimize Darkgrey</source>
            <translation>Relever les tons sombres et faire ressortir leur couleur</translation>
        </message>
        <message>
            <source>Details in Lichtern extrahieren</source>
            <translation>Extraire les détails des hautes lumières</translation>
        </message>
        <message>
            <source>RAW Optimize Lights</source>
            <translation>Récupérer les détails des zones claires</translation>
        </message>
        <message>
            <source>original Sensordaten verwenden (RAW)</source>
            <translation>Utiliser les données brutes du capteur (RAW)</translation>
        </message>
        <message>
            <source>RAW Optimize SensorData</source>
            <translation>Travailler sur les données brutes du capteur d'un fichier RAW</translation>
        </message>
        <message>
            <source>Ausrichtung</source>
            <translation>Alignement</translation>
        </message>
        <message>
            <source>RAW Alignment Groupbox</source>
            <translation>Aligner les expositions au chargement</translation>
        </message>
        <message>
            <source>Qualität schnell</source>
            <translation>Rapide</translation>
        </message>
        <message>
            <source>Tooltip Align Quality low</source>
            <translation>Alignement rapide</translation>
        </message>
        <message>
            <source>Tooltip Align Quality normal</source>
            <translation>Alignement normal</translation>
        </message>
        <message>
            <source>Tooltip Align Quality high</source>
            <translation>Alignement précis</translation>
        </message>
        <message>
            <source>Tooltip Align Quality Ultra</source>
            <translation>Alignement le plus précis ; le plus long</translation>
        </message>
        <message>
            <source>automatischer Beschnitt ausgerichteter Bilder</source>
            <translation>Recadrer automatiquement les images alignées</translation>
        </message>
        <message>
            <source>RAW automatischer Beschnitt</source>
            <translation>Couper les bords laissés vides par l'alignement</translation>
        </message>
        <message>
            <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
            <translation>Interpolation qui réduit les artefacts d'alignement</translation>
        </message>
        <message>
            <source>Verschiebung korrigieren</source>
            <translation>Corriger le décalage</translation>
        </message>
        <message>
            <source>RAW Align Verschiebung</source>
            <translation>Corriger un décalage entre les expositions</translation>
        </message>
        <message>
            <source>Kamerarotation korrigieren</source>
            <translation>Corriger la rotation de l'appareil</translation>
        </message>
        <message>
            <source>RAW Align Rotate</source>
            <translation>Corriger une rotation ou un zoom de l'appareil entre les expositions</translation>
        </message>
        <message>
            <source>Kamerazoom korrigieren</source>
            <translation>Corriger le zoom de l'appareil</translation>
        </message>
        <message>
            <source>Bewegung/ Scherung/ Drehung korrigieren</source>
            <translation>Corriger mouvement/ cisaillement/ rotation</translation>
        </message>
        <message>
            <source>RAW Align Ghosting/Details</source>
            <translation>Corriger mouvement local, cisaillement et rotation</translation>
        </message>
        <message>
            <source>Mikrodetails korrigieren</source>
            <translation>Corriger les micro-détails</translation>
        </message>
        <message>
            <source>RAW Align Mikrodetails</source>
            <translation>Aligner les détails les plus fins</translation>
        </message>
        <message>
            <source>Genauigkeit</source>
            <translation>Précision</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>RAW Align Genauigkeit Slider</source>
            <translation>Précision de l'alignement</translation>
        </message>
        <message>
            <source>Suchradius</source>
            <translation>Rayon de recherche</translation>
        </message>
        <message>
            <source>px</source>
            <translation>px</translation>
        </message>
        <message>
            <source>RAW Align Suchradius Slider</source>
            <translation>Portée de la recherche d'alignement</translation>
        </message>
        <message>
            <source>genetischen Algorithmus verwenden</source>
            <translation>Utiliser l'algorithme génétique</translation>
        </message>
        <message>
            <source>RAW genetischer Algorithmus</source>
            <translation>Chercher l'alignement par un algorithme génétique</translation>
        </message>
        <message>
            <source>Geisterbildkorrektur</source>
            <translation>Anti-fantômes</translation>
        </message>
        <message>
            <source>RAW DeGhost Groupbox</source>
            <translation>Supprimer les fantômes des objets en mouvement au chargement</translation>
        </message>
        <message>
            <source>use local MTB</source>
            <translation>Utiliser la méthode locale</translation>
        </message>
        <message>
            <source>tooltip use local MTB</source>
            <translation>Évaluer le mouvement zone par zone</translation>
        </message>
        <message>
            <source>LocalMTB Method</source>
            <translation>Type de scène pour la méthode locale</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensité</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Intensität</source>
            <translation>Force de l'anti-fantômes</translation>
        </message>
        <message>
            <source>RAW DeGhost Slider Schärfe</source>
            <translation>Netteté des masques anti-fantômes</translation>
        </message>
        <message>
            <source>panorama checkbox</source>
            <translation>Panorama 360°</translation>
        </message>
        <message>
            <source>tooltip panorama checkbox</source>
            <translation>L'image est un panorama à 360° dont les bords gauche et droit se rejoignent</translation>
        </message>
        <message>
            <source>RAW auf Standardwerte zurücksetzen</source>
            <translation>Rétablir toutes les options par défaut</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Toujours afficher cette fenêtre</translation>
        </message>
        <message>
            <source>Tooltip Fenster immer anzeigen</source>
            <translation>Afficher cette fenêtre avant chaque chargement d'image</translation>
        </message>
        <message>
            <source>RAW Bestätigen</source>
            <translation>Confirmer et continuer</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe Topic</source>
            <translation>&lt;b&gt;Développement RAW&lt;/b&gt;&lt;br/&gt;</translation>
        </message>
        <message>
            <source>HDRRAWDevelopmentWindow keenframe VERSION_NORMAL</source>
            <translation>Choisissez comment les images sont préparées au chargement : l'espace colorimétrique de la prise de vue et la balance des blancs de la lumière. Les options s'appliquent à toute image chargée désormais.</translation>
        </message>
        <message>
            <source>automatisch</source>
            <translation>automatique</translation>
        </message>
        <message>
            <source>Kerzenschein</source>
            <translation>Bougie</translation>
        </message>
        <message>
            <source>Glühbirne 60 Watt</source>
            <translation>Ampoule 60 watts</translation>
        </message>
        <message>
            <source>Glühbirne 100 Watt</source>
            <translation>Ampoule 100 watts</translation>
        </message>
        <message>
            <source>Glühbirne 200 Watt</source>
            <translation>Ampoule 200 watts</translation>
        </message>
        <message>
            <source>Halogenlampe</source>
            <translation>Lampe halogène</translation>
        </message>
        <message>
            <source>Leuchtstofflampe</source>
            <translation>Tube fluorescent</translation>
        </message>
        <message>
            <source>Morgen-/Abendsonne</source>
            <translation>Soleil du matin/du soir</translation>
        </message>
        <message>
            <source>Vor-/Nachmittagssonne</source>
            <translation>Soleil de matinée/d'après-midi</translation>
        </message>
        <message>
            <source>Mittagssonne</source>
            <translation>Soleil de midi</translation>
        </message>
        <message>
            <source>bedeckter Himmel</source>
            <translation>Ciel couvert</translation>
        </message>
        <message>
            <source>Nebel</source>
            <translation>Brouillard</translation>
        </message>
        <message>
            <source>Blauer Himmel (Schatten)</source>
            <translation>Ciel bleu (ombre)</translation>
        </message>
        <message>
            <source>nördliches Himmelslicht</source>
            <translation>Lumière du ciel nord</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Listbox</source>
            <translation>Choisissez la lumière de la prise de vue</translation>
        </message>
        <message>
            <source>Farbtemperatur</source>
            <translation>Température de couleur</translation>
        </message>
        <message>
            <source>RAW WhiteBalance Temperatur Slider</source>
            <translation>Température de couleur de la lumière en kelvins ; cliquez ou glissez sur la bande ci-dessous pour la choisir</translation>
        </message>
    </context>
    <context>
        <name>HDRRawformatWindow</name>
        <message>
            <source>Rawformat Window Title</source>
            <translation>Appareils pris en charge</translation>
        </message>
        <message>
            <source>Hersteller:</source>
            <translation>Fabricant :</translation>
        </message>
        <message>
            <source>Tooltip Hersteller wählen</source>
            <translation>Afficher les appareils d'un seul fabricant</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Ouvrir dans le navigateur</translation>
        </message>
        <message>
            <source>Tooltip Rawformat im Browser öffnen</source>
            <translation>Ouvrir cette liste dans le navigateur web, par exemple pour l'imprimer</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Rawformat Window verlassen</source>
            <translation>Fermer la liste des appareils</translation>
        </message>
        <message>
            <source>alle Hersteller</source>
            <translation>tous les fabricants</translation>
        </message>
        <message>
            <source>Rawformat Title</source>
            <translation>Appareils dont Keenframe développe les fichiers RAW</translation>
        </message>
        <message>
            <source>Suchfilter</source>
            <translation>Filtre</translation>
        </message>
    </context>
    <context>
        <name>HDRShortcutWindow</name>
        <message>
            <source>Shortcut Window Title</source>
            <translation>Raccourcis clavier</translation>
        </message>
        <message>
            <source>im Browser öffnen</source>
            <translation>Ouvrir dans le navigateur</translation>
        </message>
        <message>
            <source>Tooltip im Browser öffnen</source>
            <translation>Ouvre cette liste dans votre navigateur web pour l'imprimer</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Shortcut Window verlassen</source>
            <translation>Fermer la liste des raccourcis</translation>
        </message>
        <message>
            <source>KEY_Shift</source>
            <translation>Maj</translation>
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
            <translation>Suppr</translation>
        </message>
        <message>
            <source>KEY_Space</source>
            <translation>Espace</translation>
        </message>
        <message>
            <source>KEY_Enter</source>
            <translation>Entrée</translation>
        </message>
        <message>
            <source>KEY_Home</source>
            <translation>Début</translation>
        </message>
        <message>
            <source>KEY_End</source>
            <translation>Fin</translation>
        </message>
        <message>
            <source>Shortcut Title</source>
            <translation>Raccourcis clavier de Keenframe</translation>
        </message>
        <message>
            <source>Category [Menu]</source>
            <translation>Commandes du menu</translation>
        </message>
        <message>
            <source>Category [Other]</source>
            <translation>Affichage</translation>
        </message>
        <message>
            <source>Category [HistoryViewer]</source>
            <translation>Navigateur d'historique</translation>
        </message>
        <message>
            <source>Category [StencilPainter]</source>
            <translation>Fenêtre de retouche</translation>
        </message>
        <message>
            <source>Category [CropWindow]</source>
            <translation>Fenêtre de recadrage</translation>
        </message>
        <message>
            <source>[Menu]newprojectact</source>
            <translation>Page d'accueil</translation>
        </message>
        <message>
            <source>[Menu]openProjectAct</source>
            <translation>Ouvrir un projet</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAct</source>
            <translation>Enregistrer le projet</translation>
        </message>
        <message>
            <source>[Menu]saveProjectAsAct</source>
            <translation>Enregistrer le projet sous</translation>
        </message>
        <message>
            <source>[Menu]loadImageAct</source>
            <translation>Charger une image</translation>
        </message>
        <message>
            <source>[Menu]saveResultImageAct</source>
            <translation>Enregistrer l'image finale</translation>
        </message>
        <message>
            <source>[Menu]sendResultImageToAct</source>
            <translation>Ouvrir l'image finale en externe</translation>
        </message>
        <message>
            <source>[Menu]setUndoAct</source>
            <translation>Créer un point d'annulation</translation>
        </message>
        <message>
            <source>[Menu]timelineWindowAct</source>
            <translation>Chronologie</translation>
        </message>
        <message>
            <source>[Menu]exitAct</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>[Menu]postProcessingAct</source>
            <translation>Tone mapping/post-traitement</translation>
        </message>
        <message>
            <source>[Menu]rawDevelopmentAct</source>
            <translation>Développement RAW</translation>
        </message>
        <message>
            <source>[Menu]restoreDefaultWindowStateAct</source>
            <translation>Réinitialiser les fenêtres</translation>
        </message>
        <message>
            <source>[Menu]propertiesAct</source>
            <translation>Paramètres</translation>
        </message>
        <message>
            <source>[Menu]homepageAct</source>
            <translation>Site web</translation>
        </message>
        <message>
            <source>[Menu]aboutAct</source>
            <translation>À propos de Keenframe</translation>
        </message>
        <message>
            <source>[Menu]showExifAct</source>
            <translation>Afficher les EXIF</translation>
        </message>
        <message>
            <source>[Menu]showHistogramMenuAct</source>
            <translation>Afficher l'histogramme</translation>
        </message>
        <message>
            <source>[Menu]showFullscreenAct</source>
            <translation>Afficher/masquer l'interface</translation>
        </message>
        <message>
            <source>[Menu]frameColorAct</source>
            <translation>Couleur du cadre</translation>
        </message>
        <message>
            <source>[Other]zoomIn</source>
            <translation>Zoom avant</translation>
        </message>
        <message>
            <source>[Other]zoomOut</source>
            <translation>Zoom arrière</translation>
        </message>
        <message>
            <source>[Other]zoomActualSize</source>
            <translation>Taille réelle (1:1)</translation>
        </message>
        <message>
            <source>[Other]magnifierLock</source>
            <translation>Verrouiller la loupe</translation>
        </message>
        <message>
            <source>[Menu]createExposureSeriesAct</source>
            <translation>Créer une série d'expositions</translation>
        </message>
        <message>
            <source>[Menu]exportExposureSeriesAct</source>
            <translation>Exporter la série d'expositions</translation>
        </message>
        <message>
            <source>KEY_PgU</source>
            <translation>Pg préc</translation>
        </message>
        <message>
            <source>KEY_PgD</source>
            <translation>Pg suiv</translation>
        </message>
        <message>
            <source>KEY_Up</source>
            <translation>Flèche haut</translation>
        </message>
        <message>
            <source>KEY_Down</source>
            <translation>Flèche bas</translation>
        </message>
        <message>
            <source>KEY_Left</source>
            <translation>Flèche gauche</translation>
        </message>
        <message>
            <source>KEY_Right</source>
            <translation>Flèche droite</translation>
        </message>
        <message>
            <source>[HistoryViewer]previousPage</source>
            <translation>Page précédente</translation>
        </message>
        <message>
            <source>[HistoryViewer]nextPage</source>
            <translation>Page suivante</translation>
        </message>
        <message>
            <source>[HistoryViewer]toStart</source>
            <translation>Aller à la première entrée</translation>
        </message>
        <message>
            <source>[HistoryViewer]toEnd</source>
            <translation>Aller à la dernière entrée</translation>
        </message>
        <message>
            <source>[HistoryViewer]toPrev</source>
            <translation>Entrée précédente</translation>
        </message>
        <message>
            <source>[HistoryViewer]toNext</source>
            <translation>Entrée suivante</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomIn</source>
            <translation>Zoom avant</translation>
        </message>
        <message>
            <source>[StencilPainter]zoomOut</source>
            <translation>Zoom arrière</translation>
        </message>
        <message>
            <source>[StencilPainter]moveLeft</source>
            <translation>Déplacer la correction vers la gauche</translation>
        </message>
        <message>
            <source>[StencilPainter]moveRight</source>
            <translation>Déplacer la correction vers la droite</translation>
        </message>
        <message>
            <source>[StencilPainter]moveUp</source>
            <translation>Déplacer la correction vers le haut</translation>
        </message>
        <message>
            <source>[StencilPainter]moveDown</source>
            <translation>Déplacer la correction vers le bas</translation>
        </message>
        <message>
            <source>[StencilPainter]selectPrevious</source>
            <translation>Sélectionner la correction précédente</translation>
        </message>
        <message>
            <source>[StencilPainter]selectNext</source>
            <translation>Sélectionner la correction suivante</translation>
        </message>
        <message>
            <source>[StencilPainter]enableStencils</source>
            <translation>Activer/désactiver les corrections</translation>
        </message>
        <message>
            <source>[StencilPainter]newStencil</source>
            <translation>Nouvelle correction</translation>
        </message>
        <message>
            <source>[StencilPainter]deleteSelected</source>
            <translation>Supprimer la correction sélectionnée</translation>
        </message>
        <message>
            <source>[StencilPainter]sizePlus</source>
            <translation>Correction plus grande</translation>
        </message>
        <message>
            <source>[StencilPainter]sizeMinus</source>
            <translation>Correction plus petite</translation>
        </message>
        <message>
            <source>[CropWindow]moveLeft</source>
            <translation>Déplacer le recadrage vers la gauche</translation>
        </message>
        <message>
            <source>[CropWindow]moveRight</source>
            <translation>Déplacer le recadrage vers la droite</translation>
        </message>
        <message>
            <source>[CropWindow]moveUp</source>
            <translation>Déplacer le recadrage vers le haut</translation>
        </message>
        <message>
            <source>[CropWindow]moveDown</source>
            <translation>Déplacer le recadrage vers le bas</translation>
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
            <translation>Statistiques</translation>
        </message>
        <message>
            <source>Statistic Exit</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>tooltip StatistikWindow verlassen</source>
            <translation>Ferme les statistiques.</translation>
        </message>
    </context>
    <context>
        <name>HDRStyleSelectWindow</name>
        <message>
            <source>Interface Stil anpassen</source>
            <translation>Personnaliser le style de l'interface</translation>
        </message>
        <message>
            <source>Stil anpassen</source>
            <translation>Personnaliser le style</translation>
        </message>
        <message>
            <source>Tooltip ColorSelectLabel</source>
            <translation>Cliquez sur une couleur pour en faire la couleur principale de l'interface.</translation>
        </message>
        <message>
            <source>Tooltip ColorLabel</source>
            <translation>La couleur principale choisie.</translation>
        </message>
        <message>
            <source>helles Design</source>
            <translation>thème clair</translation>
        </message>
        <message>
            <source>Tooltip helles Design</source>
            <translation>Utilise un fond clair au lieu d'un fond sombre.</translation>
        </message>
        <message>
            <source>rundes Design</source>
            <translation>thème arrondi</translation>
        </message>
        <message>
            <source>Tooltip rundes Design</source>
            <translation>Dessine les commandes avec des coins arrondis.</translation>
        </message>
        <message>
            <source>Übernehmen</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>tooltip Übernehmen</source>
            <translation>Utilise le style choisi.</translation>
        </message>
        <message>
            <source>Verwerfen</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>tooltip Verwerfen</source>
            <translation>Garde le style précédent.</translation>
        </message>
    </context>
    <context>
        <name>HDRTimelineDockWidget</name>
        <message>
            <source>tooltip Timeline-Punkt einladen</source>
            <translation>Charger ce point de la chronologie</translation>
        </message>
        <message>
            <source>tooltip Timeline-Punkt löschen</source>
            <translation>Supprimer ce point de la chronologie</translation>
        </message>
        <message>
            <source>Undo-Punkt konnte nicht gelöscht werden: %1</source>
            <translation>Le point d'annulation n'a pas pu être supprimé : %1</translation>
        </message>
        <message>
            <source>Undo-Eintrag</source>
            <translation>entrée d'annulation</translation>
        </message>
        <message>
            <source>Undo-Einträge</source>
            <translation>entrées d'annulation</translation>
        </message>
        <message>
            <source>verfügbar</source>
            <translation>disponible</translation>
        </message>
        <message>
            <source>Löschen eines Undo-Punktes</source>
            <translation>Supprimer un point d'annulation</translation>
        </message>
        <message>
            <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
            <translation>Voulez-vous vraiment supprimer ce point d'annulation ?</translation>
        </message>
        <message>
            <source>Ja</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Nein</source>
            <translation>Non</translation>
        </message>
    </context>
    <context>
        <name>HDRTonemappingListWidget</name>
        <message>
            <source>hinzufügen</source>
            <translation>ajouter</translation>
        </message>
    </context>
    <context>
        <name>HDRWelcomeWindow</name>
        <message>
            <source>Willkommen</source>
            <translation>Bienvenue</translation>
        </message>
        <message>
            <source>Fenster immer anzeigen</source>
            <translation>Toujours afficher cette fenêtre</translation>
        </message>
        <message>
            <source>tooltip Checkbox immer anzeigen</source>
            <translation>Afficher cette fenêtre à chaque démarrage</translation>
        </message>
        <message>
            <source>Schließen</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Welcome verlassen</source>
            <translation>Fermer la fenêtre de bienvenue</translation>
        </message>
    </context>
    <context>
        <name>IExposure</name>
        <message>
            <source>Kritischer Fehler</source>
            <translation>Erreur critique</translation>
        </message>
        <message>
            <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
            <translation>Mémoire disponible insuffisante.</translation>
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
            <translation>Aucun nom de fichier indiqué</translation>
        </message>
        <message>
            <source>Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel).</source>
            <translation>L'image est trop grande (%1 × %2 pixels, %3 mégapixels au plus).</translation>
        </message>
        <message>
            <source>Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar).</source>
            <translation>Mémoire insuffisante pour %1 × %2 pixels (%3 Go nécessaires, %4 Go disponibles).</translation>
        </message>
        <message>
            <source>Datei nicht gefunden</source>
            <translation>Fichier introuvable</translation>
        </message>
        <message>
            <source>Ist ein Ordner, keine Datei</source>
            <translation>Est un dossier, pas un fichier</translation>
        </message>
        <message>
            <source>Datei kann nicht gelesen werden</source>
            <translation>Le fichier ne peut pas être lu</translation>
        </message>
        <message>
            <source>Datei ist kein Bild</source>
            <translation>Le fichier n'est pas une image</translation>
        </message>
        <message>
            <source>ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten.</source>
            <translation>ses %1 octets ne peuvent pas contenir une image de %2 × %3 pixels.</translation>
        </message>
        <message>
            <source>ihr Bild lässt sich nicht lesen.</source>
            <translation>son image est illisible.</translation>
        </message>
        <message>
            <source>sie endet vor dem Ende des Bildes.</source>
            <translation>il se termine avant la fin de l’image.</translation>
        </message>
        <message>
            <source>Datei ist beschädigt oder abgeschnitten:</source>
            <translation>Le fichier est endommagé ou tronqué :</translation>
        </message>
        <message>
            <source>Datei wurde verändert, während sie gelesen wurde.</source>
            <translation>Le fichier a été modifié pendant sa lecture.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu.</source>
            <translation>Le décodeur du programme (kf_decode) est absent ou ne démarre pas ; veuillez réinstaller Keenframe.</translation>
        </message>
        <message>
            <source>Der Decoder des Programms (kf_decode) fehlt oder startet nicht.</source>
            <translation>Le décodeur du programme (kf_decode) est absent ou ne démarre pas.</translation>
        </message>
    </context>
    <context>
        <name>PPOperators.xml</name>
        <message>
            <source>Tonemapping Fattal</source>
            <translation>Tone mapping (domaine du gradient)</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelTMfattal</source>
            <translation>Compresse la plage dynamique en atténuant les forts gradients tout en gardant les fins détails.</translation>
        </message>
        <message>
            <source>Radius</source>
            <translation>Rayon</translation>
        </message>
        <message>
            <source>tooltip TM Radius</source>
            <translation>Taille du voisinage pris en compte par la compression.</translation>
        </message>
        <message>
            <source>klein</source>
            <translation>petit</translation>
        </message>
        <message>
            <source>groß</source>
            <translation>grand</translation>
        </message>
        <message>
            <source>Intensität</source>
            <translation>Intensité</translation>
        </message>
        <message>
            <source>tooltip TM Intensität</source>
            <translation>Force globale du tone mapping.</translation>
        </message>
        <message>
            <source>niedrig</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>hoch</source>
            <translation>élevé</translation>
        </message>
        <message>
            <source>Lichtkompression</source>
            <translation>Compression des hautes lumières</translation>
        </message>
        <message>
            <source>tooltip TM Lichtkompression</source>
            <translation>Degré de compression des zones claires.</translation>
        </message>
        <message>
            <source>gering</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>stark</source>
            <translation>fort</translation>
        </message>
        <message>
            <source>Makrodetail</source>
            <translation>Macro-détail</translation>
        </message>
        <message>
            <source>tooltip TM Makrodetail</source>
            <translation>Contraste des grandes structures.</translation>
        </message>
        <message>
            <source>Mikrodetail</source>
            <translation>Micro-détail</translation>
        </message>
        <message>
            <source>tooltip TM Mikrodetail</source>
            <translation>Contraste des structures fines.</translation>
        </message>
        <message>
            <source>Maskierung</source>
            <translation>Masquage</translation>
        </message>
        <message>
            <source>tooltip TM Maskierung</source>
            <translation>Force de l'effet selon la luminosité, des ombres à gauche aux hautes lumières à droite.</translation>
        </message>
        <message>
            <source>tooltip LayerEffekt Combo</source>
            <translation>Manière dont le résultat de l'opérateur se superpose à l'image en dessous.</translation>
        </message>
        <message>
            <source>Geometrie</source>
            <translation>Zones</translation>
        </message>
        <message>
            <source>tooltip Geometry</source>
            <translation>Zones de l'image sur lesquelles agit l'opérateur.</translation>
        </message>
        <message>
            <source>adaptive Bildschärfe</source>
            <translation>Netteté adaptative</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelGradientSharpen</source>
            <translation>Accentue le long des contours selon leur gradient et laisse les zones planes intactes.</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Radius</source>
            <translation>Largeur des contours accentués.</translation>
        </message>
        <message>
            <source>Stärke</source>
            <translation>Force</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Stärke</source>
            <translation>Degré d'accentuation des contours.</translation>
        </message>
        <message>
            <source>schwach</source>
            <translation>faible</translation>
        </message>
        <message>
            <source>Glättung</source>
            <translation>Lissage</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Glättung</source>
            <translation>Lisse les zones entre les contours.</translation>
        </message>
        <message>
            <source>Artefakte</source>
            <translation>Artefacts</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Artefakt</source>
            <translation>Supprime les halos et dépassements aux contours forts.</translation>
        </message>
        <message>
            <source>Rauschreduktion</source>
            <translation>Réduction du bruit</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Rauschen</source>
            <translation>Évite d'accentuer le bruit.</translation>
        </message>
        <message>
            <source>Farbkorrektur</source>
            <translation>Correction des couleurs</translation>
        </message>
        <message>
            <source>tooltip EH GradientSharpen Farbkorrektur</source>
            <translation>Garde fidèles les couleurs des contours accentués.</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Accentuer</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelSharpen</source>
            <translation>Accentuation classique de toute l'image.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Stärke</source>
            <translation>Degré d'accentuation de l'image.</translation>
        </message>
        <message>
            <source>tooltip EH Sharpen Maskierung</source>
            <translation>Force de l'accentuation selon la luminosité, des ombres à gauche aux hautes lumières à droite.</translation>
        </message>
        <message>
            <source>lokaler Kontrast</source>
            <translation>Contraste local</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelLocalContrast</source>
            <translation>Augmente le contraste des structures de la taille choisie.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Radius</source>
            <translation>Taille des structures dont le contraste augmente.</translation>
        </message>
        <message>
            <source>tooltip EH LocalContrast Stärke</source>
            <translation>Degré d'augmentation du contraste local.</translation>
        </message>
        <message>
            <source>HD-Schärfe</source>
            <translation>Netteté HD</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDSharpen</source>
            <translation>Accentuation préservant les détails, qui restaure les textures fines.</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Stärke</source>
            <translation>Quantité de détail ajoutée.</translation>
        </message>
        <message>
            <source>Qualität</source>
            <translation>Qualité</translation>
        </message>
        <message>
            <source>tooltip EH HDSharpen Qualität</source>
            <translation>Une qualité élevée examine plus de voisins et prend plus de temps.</translation>
        </message>
        <message>
            <source>schnell</source>
            <translation>rapide</translation>
        </message>
        <message>
            <source>HD-Luminanzschärfe</source>
            <translation>Netteté HD de luminance</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelHDLumSharpen</source>
            <translation>Accentuation préservant les détails, de la luminosité seule, sans franges colorées.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Stärke</source>
            <translation>Quantité de détail ajoutée.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Qualität</source>
            <translation>Une qualité élevée examine plus de voisins et prend plus de temps.</translation>
        </message>
        <message>
            <source>Verwacklung reduzieren</source>
            <translation>Réduire le flou de bougé</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelKernelSharpen</source>
            <translation>Corrige un léger flou de toute l'image, dû au bougé ou à un objectif peu piqué.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Radius</source>
            <translation>Taille du flou corrigé.</translation>
        </message>
        <message>
            <source>Reserve</source>
            <translation>Réservé</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Reserve</source>
            <translation>Non utilisé.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Stärke</source>
            <translation>Part de la correction appliquée.</translation>
        </message>
        <message>
            <source>Feinheit</source>
            <translation>Finesse</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Feinheit</source>
            <translation>Resserre le flou corrigé, pour des détails plus fins.</translation>
        </message>
        <message>
            <source>grob</source>
            <translation>grossier</translation>
        </message>
        <message>
            <source>fein</source>
            <translation>fin</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Qualität</source>
            <translation>Plus d'itérations donnent une correction plus exacte mais plus longue.</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Artefakte</source>
            <translation>Limite les dépassements au-delà de la plage de luminosité locale.</translation>
        </message>
        <message>
            <source>Rauschen</source>
            <translation>Bruit</translation>
        </message>
        <message>
            <source>tooltip EH KernelSharpen Rauschen</source>
            <translation>Quantité de bruit que la correction laisse intacte.</translation>
        </message>
        <message>
            <source>wenig</source>
            <translation>peu</translation>
        </message>
        <message>
            <source>viel</source>
            <translation>beaucoup</translation>
        </message>
        <message>
            <source>Farbkontrast</source>
            <translation>Contraste des couleurs</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelColorContrast</source>
            <translation>Augmente le contraste entre couleurs voisines.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Radius</source>
            <translation>Taille des structures dont le contraste des couleurs augmente.</translation>
        </message>
        <message>
            <source>tooltip EH ColorContrast Stärke</source>
            <translation>Degré d'augmentation du contraste des couleurs.</translation>
        </message>
        <message>
            <source>HD-Rauschreduktion Luminanz</source>
            <translation>Réduction HD du bruit de luminance</translation>
        </message>
        <message>
            <source>tooltip MP_calcPixelDeNoiseLumHD</source>
            <translation>Supprime le bruit de luminance en gardant les contours et les textures fines.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Stärke</source>
            <translation>Quantité de bruit supprimée.</translation>
        </message>
        <message>
            <source>tooltip SM DeNoiseLumHD Qualität</source>
            <translation>Une qualité élevée examine plus de voisins et prend plus de temps.</translation>
        </message>
        <message>
            <source>tooltip EH HDLumSharpen Maskierung</source>
            <translation>Force de l'accentuation selon la luminosité, des ombres à gauche aux hautes lumières à droite.</translation>
        </message>
    </context>
    <context>
        <name>PPPreset</name>
        <message>
            <source>Natürlich klar</source>
            <translation>Naturel net</translation>
        </message>
        <message>
            <source>Natürlich sanft</source>
            <translation>Naturel doux</translation>
        </message>
        <message>
            <source>Surreal Tiefe</source>
            <translation>Profondeur surréaliste</translation>
        </message>
        <message>
            <source>Surreal Glanz</source>
            <translation>Éclat surréaliste</translation>
        </message>
        <message>
            <source>Landschaft Weite</source>
            <translation>Paysage ample</translation>
        </message>
        <message>
            <source>Landschaft Detail</source>
            <translation>Paysage détaillé</translation>
        </message>
        <message>
            <source>Architektur Linien</source>
            <translation>Lignes d'architecture</translation>
        </message>
        <message>
            <source>Architektur Struktur</source>
            <translation>Structure d'architecture</translation>
        </message>
        <message>
            <source>Portrait weich</source>
            <translation>Portrait doux</translation>
        </message>
        <message>
            <source>Portrait klar</source>
            <translation>Portrait net</translation>
        </message>
        <message>
            <source>Künstlerisch Kontrast</source>
            <translation>Contraste artistique</translation>
        </message>
        <message>
            <source>Künstlerisch Schärfe</source>
            <translation>Netteté artistique</translation>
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
            <translation>Infrarouge</translation>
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
            <translation>Traitement croisé</translation>
        </message>
        <message>
            <source>Indian Summer</source>
            <translation>Été indien</translation>
        </message>
    </context>
    <context>
        <name>PPPresetCategory</name>
        <message>
            <source>user</source>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>natural</source>
            <translation>Naturel</translation>
        </message>
        <message>
            <source>surreal</source>
            <translation>Surréaliste</translation>
        </message>
        <message>
            <source>landscape</source>
            <translation>Paysage</translation>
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
            <translation>Artistique</translation>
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
            <translation>Post-traitement</translation>
        </message>
        <message>
            <source>Nachbearbeitung: %1</source>
            <translation>Post-traitement : %1</translation>
        </message>
        <message>
            <source>Bildeinstellungen</source>
            <translation>Réglages de l'image</translation>
        </message>
        <message>
            <source>Entrauschen</source>
            <translation>Réduction du bruit</translation>
        </message>
        <message>
            <source>Schärfen</source>
            <translation>Accentuation</translation>
        </message>
        <message>
            <source>Bild einladen</source>
            <translation>Chargement de l'image</translation>
        </message>
        <message>
            <source>Tiefenkarte speichern</source>
            <translation>Enregistrement de la carte de profondeur</translation>
        </message>
        <message>
            <source>Maske speichern</source>
            <translation>Enregistrement du masque</translation>
        </message>
        <message>
            <source>RAW-Entwicklung</source>
            <translation>Développement RAW</translation>
        </message>
        <message>
            <source>Projekt speichern</source>
            <translation>Enregistrement du projet</translation>
        </message>
        <message>
            <source>Undo-Daten bereinigen</source>
            <translation>Nettoyage des données d'annulation</translation>
        </message>
        <message>
            <source>Verlauf aktualisieren</source>
            <translation>Mise à jour de l'historique</translation>
        </message>
        <message>
            <source>Projekt laden</source>
            <translation>Chargement du projet</translation>
        </message>
        <message>
            <source>Bild speichern</source>
            <translation>Enregistrement de l'image</translation>
        </message>
        <message>
            <source>Stapelverarbeitung</source>
            <translation>Traitement par lots</translation>
        </message>
        <message>
            <source>Neuberechnung</source>
            <translation>Recalcul</translation>
        </message>
        <message>
            <source>Belichtungsreihe erzeugen</source>
            <translation>Créer une série d'expositions</translation>
        </message>
        <message>
            <source>Belichtungsreihe exportieren</source>
            <translation>Exporter la série d'expositions</translation>
        </message>
        <message>
            <source>Video</source>
            <translation>Vidéo</translation>
        </message>
        <message>
            <source>Bildsequenz Stapeln</source>
            <translation>Empilement de la séquence d'images</translation>
        </message>
        <message>
            <source>Web-Animation</source>
            <translation>Animation web</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Initialisiere System</source>
            <translation>Initialisation du système</translation>
        </message>
    </context>
    <context>
        <name>Statistic</name>
        <message>
            <source>Statistik</source>
            <translation>Statistiques</translation>
        </message>
        <message>
            <source>Programmstarts</source>
            <translation>Démarrages du programme</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Chargement &amp; enregistrement</translation>
        </message>
        <message>
            <source>Einzelbilder eingeladen</source>
            <translation>Images chargées</translation>
        </message>
        <message>
            <source>Ergebnisbilder gespeichert</source>
            <translation>Images finales enregistrées</translation>
        </message>
        <message>
            <source>Bestehende Projekte eingeladen</source>
            <translation>Projets existants chargés</translation>
        </message>
        <message>
            <source>Neue Projekte angelegt</source>
            <translation>Nouveaux projets créés</translation>
        </message>
        <message>
            <source>Größte geladene Bilddatei (in Megapixel)</source>
            <translation>Plus grande image chargée (en mégapixels)</translation>
        </message>
        <message>
            <source>An externe Programme übertragene Bilddateien</source>
            <translation>Images transmises à des programmes externes</translation>
        </message>
        <message>
            <source>Vom Plugin importierte Bilddateien</source>
            <translation>Images importées du plug-in</translation>
        </message>
        <message>
            <source>Gesicherte Wiederherstellungspunkte</source>
            <translation>Points de restauration enregistrés</translation>
        </message>
        <message>
            <source>Geladene Wiederherstellungspunkte</source>
            <translation>Points de restauration chargés</translation>
        </message>
        <message>
            <source>Einzelbilder per Drag &amp; Drop geladen</source>
            <translation>Images chargées par glisser-déposer</translation>
        </message>
        <message>
            <source>Projekte per Drag &amp; Drop geladen</source>
            <translation>Projets chargés par glisser-déposer</translation>
        </message>
        <message>
            <source>Ordner per Drag &amp; Drop geladen</source>
            <translation>Dossiers chargés par glisser-déposer</translation>
        </message>
        <message>
            <source>Post-Processing &amp; Voreinstellungen</source>
            <translation>Post-traitement &amp; préréglages</translation>
        </message>
        <message>
            <source>Aufwendigste Berechnung (in Sekunden)</source>
            <translation>Calcul le plus long (en secondes)</translation>
        </message>
        <message>
            <source>Voreinstellungen erzeugt</source>
            <translation>Préréglages créés</translation>
        </message>
        <message>
            <source>Voreinstellungen gelöscht</source>
            <translation>Préréglages supprimés</translation>
        </message>
        <message>
            <source>Voreinstellungen umbenannt</source>
            <translation>Préréglages renommés</translation>
        </message>
        <message>
            <source>Modulnutzung</source>
            <translation>Utilisation des modules</translation>
        </message>
        <message>
            <source>Bilddaten-Browser geöffnet</source>
            <translation>Navigateur d'images ouvert</translation>
        </message>
        <message>
            <source>EXIF-Informationen geöffnet</source>
            <translation>Informations EXIF ouvertes</translation>
        </message>
        <message>
            <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
            <translation>Correction rayures &amp; capteur ouverte</translation>
        </message>
        <message>
            <source>Verlaufs-Browser geöffnet</source>
            <translation>Navigateur d'historique ouvert</translation>
        </message>
        <message>
            <source>Grenzpixelanzeige angesehen</source>
            <translation>Affichage de l'écrêtage consulté</translation>
        </message>
        <message>
            <source>Einstellungen geöffnet</source>
            <translation>Paramètres ouverts</translation>
        </message>
        <message>
            <source>Benchmark geöffnet</source>
            <translation>Benchmark ouvert</translation>
        </message>
        <message>
            <source>Hilfe geöffnet</source>
            <translation>Aide ouverte</translation>
        </message>
        <message>
            <source>Homepage aufgerufen</source>
            <translation>Site web visité</translation>
        </message>
        <message>
            <source>Updatepage aufgerufen</source>
            <translation>Page des mises à jour visitée</translation>
        </message>
        <message>
            <source>Info-Fenster angezeigt</source>
            <translation>Fenêtre À propos affichée</translation>
        </message>
        <message>
            <source>Fenster zurückgesetzt</source>
            <translation>Fenêtres réinitialisées</translation>
        </message>
        <message>
            <source>Zusatzfunktionen</source>
            <translation>Fonctions supplémentaires</translation>
        </message>
        <message>
            <source>Eingangsbilddaten zugeschnitten</source>
            <translation>Images sources recadrées</translation>
        </message>
        <message>
            <source>Belichtungsreihe horizontal gespiegelt</source>
            <translation>Série d'expositions en miroir horizontal</translation>
        </message>
        <message>
            <source>Belichtungsreihe vertikal gespiegelt</source>
            <translation>Série d'expositions retournée verticalement</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach links rotiert</source>
            <translation>Série d'expositions pivotée à gauche</translation>
        </message>
        <message>
            <source>Belichtungsreihe nach rechts rotiert</source>
            <translation>Série d'expositions pivotée à droite</translation>
        </message>
        <message>
            <source>Megapixel/Sekunde</source>
            <translation>mégapixels/seconde</translation>
        </message>
    </context>
    <context>
        <name>WindowsRegistryHelper</name>
        <message>
            <source>Keenframe Projektdatei</source>
            <translation>Fichier de projet Keenframe</translation>
        </message>
        <message>
            <source>Der Dateityp konnte nicht beim Desktop eingetragen werden: '%1'.</source>
            <translation>échec de la mise à jour de la base d'enregistrement pour la clé '%1'.</translation>
        </message>
        <message>
            <source>Fehler beim Eintragen des Dateityps</source>
            <translation>Erreur lors de la définition des valeurs du registre</translation>
        </message>
    </context>
    <context>
        <name>_QListWidget</name>
        <message>
            <source>aktivieren</source>
            <translation>activer</translation>
        </message>
        <message>
            <source>deaktivieren</source>
            <translation>désactiver</translation>
        </message>
        <message>
            <source>m_pFilterAllActivateAct</source>
            <translation>Tout activer</translation>
        </message>
        <message>
            <source>m_pFilterAllToggleAct</source>
            <translation>Activer tout jusqu'à celui-ci</translation>
        </message>
        <message>
            <source>m_pFilterAllSingleAct</source>
            <translation>Activer uniquement celui-ci</translation>
        </message>
        <message>
            <source>m_pFilterAllDeactivateAct</source>
            <translation>Tout désactiver</translation>
        </message>
        <message>
            <source>kopieren</source>
            <translation>copie</translation>
        </message>
        <message>
            <source>zurücksetzen</source>
            <translation>réinitialiser</translation>
        </message>
        <message>
            <source>zum Listenanfang</source>
            <translation>en tête de liste</translation>
        </message>
        <message>
            <source>zum Listenende</source>
            <translation>en fin de liste</translation>
        </message>
        <message>
            <source>entfernen</source>
            <translation>supprimer</translation>
        </message>
        <message>
            <source>alle entfernen</source>
            <translation>tout supprimer</translation>
        </message>
    </context>
    <context>
        <name>_QListWidgetWithContextMenu</name>
        <message>
            <source>zurücksetzen</source>
            <translation>réinitialiser</translation>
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
            <translation>secondes</translation>
        </message>
        <message>
            <source>Minute</source>
            <translation>minute</translation>
        </message>
        <message>
            <source>Bitte einen Moment Geduld</source>
            <translation>Veuillez patienter un instant</translation>
        </message>
        <message>
            <source>ESC zum abbrechen</source>
            <translation>Échap pour annuler</translation>
        </message>
        <message>
            <source>Vorschaubilder werden erzeugt</source>
            <translation>Création des aperçus</translation>
        </message>
        <message>
            <source>Galerie wird erstellt</source>
            <translation>Création de la galerie</translation>
        </message>
        <message>
            <source>verbleibende Berechnungszeit</source>
            <translation>Temps restant</translation>
        </message>
    </context>
</TS>
