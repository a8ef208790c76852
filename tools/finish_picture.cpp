// Draws the picture of the Windows installer's finish page at build time: the program's icon on
// its background, in the size and format that NSIS's Modern UI wants (164 × 314, a BMP file).
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: finish_picture BACKGROUND ICON OUTPUT.bmp\n", stderr);
        return 2;
    }
    const QImage background(QString::fromLocal8Bit(argv[1]));
    const QImage icon(QString::fromLocal8Bit(argv[2]));
    if (background.isNull() || icon.isNull()) {
        std::fputs("finish_picture: cannot read the background or the icon\n", stderr);
        return 1;
    }
    constexpr int kWidth = 164;
    constexpr int kHeight = 314;
    // The background as the window shows it, one pixel for one, from its top left corner.
    QImage picture = background.copy(0, 0, kWidth, kHeight).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.drawImage((kWidth - icon.width()) / 2, (kHeight - icon.height()) / 3, icon);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[3]), "BMP")) {
        std::fprintf(stderr, "finish_picture: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
