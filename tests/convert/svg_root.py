"""Prints an SVG file's width, height and the number of rectangles directly in its root, or
fails when the file is not well-formed XML with an svg root."""
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
root = ElementTree.parse(sys.argv[1]).getroot()
if root.tag != SVG + "svg":
    sys.exit("not an svg document: " + root.tag)
print(root.get("width"), root.get("height"), len(root.findall(SVG + "rect")))
