#!/bin/sh
# Small valid pictures for one fuzz target, made by ImageMagick and netpbm.
# Usage: make_seeds.sh TARGET DIR
set -e
target=$1 dir=$2
mkdir -p "$dir"
cd "$dir"
convert -size 16x12 gradient:red-blue -depth 8 seed.ppm
convert -size 7x5 xc:white -fill black -draw 'point 1,1' -depth 8 small.ppm
case $target in
open_avatar)
    convert -size 256x58 plasma:fractal -seed 1 -colors 200 -depth 8 avatar.ppm 2>/dev/null ||
        convert -size 256x58 gradient:yellow-green -depth 8 avatar.ppm
    ppmtopcx -8bit avatar.ppm > avatar.pcx 2>/dev/null
    ppmtopcx -8bit seed.ppm > seed.pcx 2>/dev/null
    rm -f *.ppm ;;
load_image_pcx)
    ppmtopcx -8bit seed.ppm > seed8.pcx 2>/dev/null
    ppmtopcx -24bit seed.ppm > seed24.pcx 2>/dev/null
    ppmtopcx -8bit small.ppm > small.pcx 2>/dev/null
    rm -f *.ppm ;;
load_image_bmp)
    convert seed.ppm BMP3:seed24.bmp
    convert seed.ppm -colors 16 -type Palette BMP3:seed8.bmp
    convert seed.ppm -colors 16 -type Palette -compress RLE BMP3:rle8.bmp
    convert small.ppm -type Palette -compress RLE BMP3:rle_small.bmp
    convert small.ppm -monochrome BMP3:mono.bmp
    convert seed.ppm -alpha set -channel A -evaluate set 40% BMP:alpha32.bmp
    rm -f *.ppm ;;
load_image_tga)
    convert seed.ppm seed.tga
    convert seed.ppm -compress RLE rle.tga
    convert seed.ppm -colors 16 -type Palette mapped.tga
    convert seed.ppm -colorspace Gray grey.tga
    convert seed.ppm -alpha set -channel A -evaluate set 40% -compress RLE alpha.tga
    rm -f *.ppm ;;
load_image_lbm)
    ppmtoilbm -maxplanes 8 -fixplanes 8 seed.ppm > seed.lbm 2>/dev/null
    ppmtoilbm -maxplanes 8 -fixplanes 8 -compress small.ppm > small.lbm 2>/dev/null
    ppmtoilbm -maxplanes 8 -fixplanes 8 -nocompress seed.ppm > plain.lbm 2>/dev/null
    ppmtoilbm -24force seed.ppm > true24.lbm 2>/dev/null
    rm -f *.ppm ;;
load_image_png)
    convert seed.ppm PNG8:palette.png
    convert seed.ppm PNG24:true.png
    convert seed.ppm -alpha set -channel A -evaluate set 40% PNG32:alpha.png
    convert seed.ppm -colorspace Gray PNG:grey.png
    convert seed.ppm -depth 16 PNG48:deep.png
    convert seed.ppm -interlace PNG PNG24:interlaced.png
    convert small.ppm -monochrome PNG:mono.png
    rm -f *.ppm ;;
import_face)
    # Every format, as Load Image and the batch import take them.
    convert seed.ppm -alpha set -channel A -evaluate set 40% PNG32:alpha.png
    convert seed.ppm -alpha set -channel A -evaluate set 40% BMP:alpha32.bmp
    convert seed.ppm -colors 16 -type Palette mapped.tga
    ppmtopcx -8bit seed.ppm > seed8.pcx 2>/dev/null
    ppmtoilbm -maxplanes 8 -fixplanes 8 seed.ppm > seed.lbm 2>/dev/null
    rm -f *.ppm ;;
paste_picture)
    # A byte for the clipboard's encoding (0 PNG, 1 BMP, 2 DIB, 3 DIB with a
    # version 5 header), then the picture as other programs put it there.
    convert seed.ppm -alpha set -channel A -evaluate set 40% PNG32:alpha.png
    convert seed.ppm -colors 16 -type Palette BMP3:palette.bmp
    convert seed.ppm BMP3:true.bmp
    convert seed.ppm -alpha set -channel A -evaluate set 40% BMP:alpha32.bmp
    { printf '\000'; cat alpha.png; } > png.clip
    { printf '\001'; cat palette.bmp; } > bmp.clip
    { printf '\002'; tail -c +15 palette.bmp; } > dib_palette.clip
    { printf '\002'; tail -c +15 true.bmp; } > dib_true.clip
    { printf '\003'; tail -c +15 alpha32.bmp; } > dibv5.clip
    rm -f *.ppm *.png *.bmp ;;
check_avatar)
    convert -size 256x58 gradient:yellow-green -depth 8 avatar.ppm
    ppmtopcx -8bit avatar.ppm > avatar.pcx 2>/dev/null
    ppmtopcx -24bit seed.ppm > seed24.pcx 2>/dev/null
    rm -f *.ppm ;;
esac
