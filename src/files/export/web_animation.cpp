/*
 * Works out the frame size, the folder name and the HTML text for an animation that a browser
 * plays from numbered JPEG frames. The three functions are independent: they keep no state, touch
 * no disk and can be called in any order. What ties the page to its frames is a naming rule: it
 * loads ImageSequence/0000.jpg and upwards, relative to itself, up to kWebAnimationFrames
 * pictures. Whoever writes the frames has to keep to those names and that count.
 */
#include "files/export/web_animation.h"

#include <QStringList>

namespace kf::files {

// Shrinks to fit and never enlarges. Only one side is tested: an upright picture is held to 1024
// high, any other, a square included, to 1280 wide. So 3000x4000 gives 768x1024, 1920x1080 gives
// 1280x720 and 2000x2000 gives 1280x1280.
QSize WebAnimationSize(int width, int height) {
    int w = width, h = height;
    if (height > width && height > 1024) {
        h = 1024;
        // Multiplied in 64 bits before dividing, so a large width cannot overflow an int; the
        // fraction is cut off, not rounded.
        w = int((long long)width * 1024 / height);
    } else if (width > 1280) {
        w = 1280;
        h = int((long long)height * 1280 / width);
    }
    return QSize(w, h);
}

// Program "X" at 14:07:09 on 5 March 2024 gives "X_html_20240305_140709". The name has no trailing
// slash and is not tested against the disk, so two calls within one second give the same name.
QString WebAnimationFolderName(const QString& program, const QDateTime& now) {
    const QDate d = now.date();
    return program + QStringLiteral("_html_") +
           QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()) + QLatin1Char('_') +
           now.time().toString(QStringLiteral("HH:mm:ss")).remove(QLatin1Char(':'));
}

QByteArray BuildWebAnimationPage(const SWebPageTexts& t) {
    // Escaped once here for both the title element and the link text at the end; escaping it again
    // there would show "&amp;" to the reader.
    const QString T = t.pageTitle.toHtmlEscaped();
    QStringList l;
    // The script drives itself: Next advances the index, ShowImage copies that frame's src into
    // the visible image, and its load event calls NextImage, which sets the timer for the
    // following Next. The handler is set before src so that the load is not missed. The event
    // passes an object, not a number, hence the isNaN test that falls back to animation 0.
    l << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">")
      << QStringLiteral("<head>")
      << QStringLiteral("<meta charset=\"utf-8\"/>")
      << QStringLiteral(" <title>") + T + QStringLiteral("</title>")
      // The page declares XHTML: it is well-formed XML, so the scripts sit in
      // CDATA sections (their "<" would end the text otherwise).
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("//<![CDATA[")
      << QStringLiteral("var DelayMs = 1000;")
      << QStringLiteral("var AnimationArr = new Array ();")
      << QStringLiteral("    AnimationArr[0] = new Array ();")
      << QStringLiteral("    AnimationArr[0][1] = %1;").arg(kWebAnimationFrames)
      << QStringLiteral("    AnimationArr[0][2] = 0;")
      << QStringLiteral("    AnimationArr[0][3] = null;")
      << QStringLiteral("function StartAnimation() {")
      << QStringLiteral("    for (var i = 0; i < AnimationArr.length; i++)")
      << QStringLiteral("        Next(i);")
      << QStringLiteral("}")
      << QStringLiteral("function ShowImage(idx) {")
      << QStringLiteral("    var ImageAnimator = window.document.getElementById(\"Animation\");")
      << QStringLiteral("    var CurrentImage = window.document.getElementById(\"FP\" + AnimationArr[0][2]);")
      << QStringLiteral("    ImageAnimator.onload = NextImage;")
      << QStringLiteral("    ImageAnimator.src = CurrentImage.src;")
      << QStringLiteral("}")
      << QStringLiteral("function Next(idx) {")
      << QStringLiteral("    AnimationArr[idx][2]++;")
      << QStringLiteral("    if (AnimationArr[idx][2] > AnimationArr[idx][1]-1)")
      << QStringLiteral("        AnimationArr[idx][2] = 0;")
      << QStringLiteral("    ShowImage(idx);")
      << QStringLiteral("}")
      << QStringLiteral("function NextImage(idx) {")
      << QStringLiteral("    if (isNaN(parseInt(idx)))")
      << QStringLiteral("        idx = 0;")
      << QStringLiteral("    AnimationArr[idx][3] = window.setTimeout('Next('+idx+')', DelayMs);")
      << QStringLiteral("}")
      << QStringLiteral("//]]>")
      << QStringLiteral("</script>")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("    BR.clear {")
      << QStringLiteral("        height: 2px;")
      << QStringLiteral("        font-size: 2px;")
      << QStringLiteral("        clear: both;")
      << QStringLiteral("    }")
      << QStringLiteral("    #LoadAllImages {")
      << QStringLiteral("        display: none;")
      << QStringLiteral("    }")
      << QStringLiteral("    #ImageStart {")
      << QStringLiteral("        float: left;")
      << QStringLiteral("        margin: 0 0px;")
      << QStringLiteral("        padding: 3px;")
      << QStringLiteral("        border: 3px solid #808080;")
      << QStringLiteral("    }")
      << QStringLiteral("    #resolution {")
      << QStringLiteral("        float: left;")
      << QStringLiteral("        margin: 0 0px;")
      << QStringLiteral("        padding: 3px;")
      << QStringLiteral("        border: 3px solid #808080;")
      << QStringLiteral("        display: none;")
      << QStringLiteral("    }")
      << QStringLiteral("</style>")
      << QStringLiteral("</head>")
      << QStringLiteral("<body bgcolor=\"#272727\">")
      << QStringLiteral("<font face=\"Arial,Verdana\">");
    QString heading;
    // Joined as plain text and escaped as a whole below; with only one of the two given, the dash
    // is dropped.
    if (!t.title.isEmpty() && !t.author.isEmpty()) heading = t.title + QStringLiteral(" - ") + t.author;
    else heading = t.title.isEmpty() ? t.author : t.title;
    if (!heading.isEmpty())
        l << QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> ") + heading.toHtmlEscaped() +
                 QStringLiteral("</font><br/>");
    l << QStringLiteral("<div id=\"frame\">")
      << QStringLiteral(" <br class=\"clear\" />")
      << QStringLiteral(" <div id=\"content\">")
      << QStringLiteral("  <br class=\"clear\"/>")
      << QStringLiteral("  <div id=\"images-container\">")
      << QStringLiteral("    <div id='ImageStart'><img src=\"ImageSequence/0000.jpg\" id=\"Animation\" align=\"left\" "
                        "valign=\"top\" /></div>")
      << QStringLiteral("    <div id='resolution'><img src=\"ImageSequence/0000.jpg\" /></div>")
      << QStringLiteral("    <br class=\"clear\"/>")
      << QStringLiteral("  </div>")
      << QStringLiteral(" <br class=\"clear\"/>")
      << QStringLiteral(" </div>")
      << QStringLiteral(" <br class=\"clear\"/>")
      << QStringLiteral("</div>");
    QString preload = QStringLiteral("<div id=\"LoadAllImages\">");
    // The file number is padded to four digits but the id is not, because the script looks frames
    // up as "FP" plus the bare index: frame 7 is 0007.jpg with id FP7.
    for (int i = 0; i < kWebAnimationFrames; ++i)
        preload += QStringLiteral(" <img src=\"ImageSequence/%1.jpg\" id=\"FP%2\"/>").arg(i, 4, 10, QLatin1Char('0')).arg(i);
    preload += QStringLiteral("</div>");
    l << preload;
    l << QStringLiteral(" <font size=\"4\" color=\"#cfcfcf\">") + t.dateText.toHtmlEscaped() + QStringLiteral(", ") +
             t.timeText.toHtmlEscaped() + QStringLiteral("</font><br/><br/>");
    l << QStringLiteral(" <font size=\"5\" color=\"#cfcfcf\">") + t.createdWith.toHtmlEscaped() +
             QStringLiteral(" <a href=\"http://") + t.homepage.toHtmlEscaped() + QStringLiteral("\">") + T +
             QStringLiteral("</a></font><br/>");
    // The load event of the window waits for the hidden preload images too, so the animation
    // starts only once the frames have been fetched.
    l << QStringLiteral("</font>")
      << QStringLiteral("<script type=\"text/javascript\">")
      << QStringLiteral("//<![CDATA[")
      << QStringLiteral("    window.onload = function() \t{")
      << QStringLiteral("        StartAnimation();")
      << QStringLiteral("    }")
      << QStringLiteral("//]]>")
      << QStringLiteral("</script>")
      << QStringLiteral("</body>")
      << QStringLiteral("</html>");
    // UTF-8 has to match the charset declared in the page's head.
    return (l.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

}  // namespace kf::files
