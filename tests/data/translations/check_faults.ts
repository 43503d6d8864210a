<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
    <context>
        <name>Window</name>
        <message>
            <source>Datei %1 existiert</source>
            <translation>Le fichier existe</translation>
        </message>
        <message>
            <source>tooltip Hilfe</source>
            <translation>&lt;b&gt;Aide&lt;br/&gt;Ouvrez &lt;i&gt;Fichier &amp;gt; Charger&lt;/i&gt;</translation>
        </message>
        <message>
            <source>&amp;Datei</source>
            <translation>Fichier</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Chargement &amp; enregistrement</translation>
        </message>
        <message>
            <source>Leer</source>
            <translation> </translation>
        </message>
        <message>
            <source>Neu</source>
            <translation type="unfinished">Nouveau</translation>
        </message>
        <message numerus="yes">
            <source>%n Bild(er)</source>
            <translation>
                <numerusform>une image</numerusform>
                <numerusform>%n images</numerusform>
            </translation>
        </message>
        <message>
            <source>Profil %1 nach %2</source>
            <translation>Profil %2 vers %1</translation>
        </message>
    </context>
</TS>
