// The rules module from node, called the way the interface calls it (nucleo-medidas.mjs).
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { formatear, medirTodo } from './nucleo-medidas.mjs';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const nucleo = await (await import(pathToFileURL(process.env.NUCLEO_MJS ?? join(raiz, 'build/nucleo/nucleo.mjs')).href)).default();
console.log(formatear(`node ${process.version}`, medirTodo(nucleo)));
