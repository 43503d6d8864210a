<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
    <context>
        <name>Window</name>
        <message>
            <source>Datei %1 existiert</source>
            <translation>The file %1 exists</translation>
        </message>
        <message>
            <source>tooltip Hilfe</source>
            <translation>&lt;b&gt;Help&lt;/b&gt;&lt;br/&gt;Open &lt;i&gt;File &amp;gt; Load&lt;/i&gt;</translation>
        </message>
        <message>
            <source>&amp;Datei</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>Laden &amp; Speichern</source>
            <translation>Loading &amp; saving</translation>
        </message>
        <message>
            <source>Leer</source>
            <translation>Empty</translation>
        </message>
        <message>
            <source>Neu</source>
            <translation>New</translation>
        </message>
        <message numerus="yes">
            <source>%n Bild(er)</source>
            <translation>
                <numerusform>%n image</numerusform>
                <numerusform>%n images</numerusform>
            </translation>
        </message>
        <message>
            <source>Profil %1 nach %2</source>
            <translation>Profile %1 to %2</translation>
        </message>
    </context>
</TS>
