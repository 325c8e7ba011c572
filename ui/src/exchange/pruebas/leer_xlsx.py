"""Reads a workbook with openpyxl, as a real spreadsheet program's library does, and prints
what it holds as JSON: per sheet its name, cells (value, type, style facts), merged ranges,
column widths and row heights."""
import json
import sys

import openpyxl

libro = openpyxl.load_workbook(sys.argv[1])
hojas = []
for hoja in libro.worksheets:
    filas = []
    for fila in hoja.iter_rows():
        celdas = []
        for c in fila:
            celdas.append({
                "v": c.value,
                "t": c.data_type,
                "formato": c.number_format,
                "negrita": bool(c.font.b),
                "tamano": c.font.sz,
                "relleno": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
                "borde": c.border.left.style,
                "horizontal": c.alignment.horizontal,
            })
        filas.append(celdas)
    hojas.append({
        "nombre": hoja.title,
        "filas": filas,
        "combinadas": [str(r) for r in hoja.merged_cells.ranges],
        "anchos": {k: v.width for k, v in hoja.column_dimensions.items() if v.customWidth},
        "altos": {str(k): v.height for k, v in hoja.row_dimensions.items() if v.height},
    })
json.dump(hojas, sys.stdout, ensure_ascii=False, default=str)
