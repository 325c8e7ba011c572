"""Writes a client list the way a real spreadsheet program saves one (openpyxl, from Debian):
shared strings, numbers, a date cell, a boolean, a formula, a gap, accents and markup
characters, and a second sheet that must not be read."""
import datetime
import sys

import openpyxl

libro = openpyxl.Workbook()
hoja = libro.active
hoja.title = "Mis clientes"
hoja.append(["Cliente", "Teléfono", "Saldo que debe hoy", "Próximo cobro", "Frecuencia", "Notas", "Al corriente"])
hoja.append(["María López & <Hijos>", "9991234567", 1500.5, datetime.date(2026, 3, 8), "Semanal", 'dice "hola"', True])
hoja.append(["José Ñúñez", 9997654321, 250, "15/03/2026", "quincenal", None, False])
hoja.append([])
hoja["A5"] = "Con hueco"
hoja["C5"] = 1200
hoja["F5"] = "=1+1"
otra = libro.create_sheet("Otra hoja")
otra.append(["no", "se", "lee"])
libro.save(sys.argv[1])
