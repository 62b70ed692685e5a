# Writes a licence's text as a page of the site: the text as it is, in a
# <pre>, with the site's icon and a title.
# usage: cmake -DINPUT=... -DOUTPUT=... -DTITLE=... -P licence_page.cmake
file(READ ${INPUT} text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
file(WRITE ${OUTPUT} "<!doctype html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<link rel=\"icon\" href=\"../icon-32.png\" type=\"image/png\">
<title>${TITLE}</title>
</head>
<body>
<pre>${text}</pre>
</body>
</html>
")
