# The demo's bitmap fonts, made at build time by ktfontgen from Debian's DejaVu fonts
# (fonts-dejavu-core) into <build>/fonts: a glyph picture and a font properties file
# each. properties/fonts.xml declares the fonts; their pictures are declared as
# textures with the other pictures. Appends the files made to demo_outputs.
set(demo_font_source_dir /usr/share/fonts/truetype/dejavu)

function(demo_font name ttf size)
  set(out ${CMAKE_BINARY_DIR}/fonts)
  add_custom_command(
    OUTPUT ${out}/${name}.png ${out}/${name}.xml
    COMMAND $<TARGET_FILE:ktfontgen> --font ${demo_font_source_dir}/${ttf} --size ${size} --name ${name}
            --out-dir ${out}
    DEPENDS ktfontgen ${demo_font_source_dir}/${ttf}
    COMMENT "demo font: fonts/${name} from ${ttf} at ${size} pixels")
  set(demo_outputs ${demo_outputs} ${out}/${name}.png ${out}/${name}.xml PARENT_SCOPE)
endfunction()

demo_font(sans14 DejaVuSans.ttf 14)
demo_font(sans24 DejaVuSans.ttf 24)
demo_font(serif16 DejaVuSerif.ttf 16)
demo_font(mono14 DejaVuSansMono.ttf 14)
