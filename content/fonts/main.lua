-- The font file behind the "main_font" resource.
return "fonts/DejaVuSans.ttf"
