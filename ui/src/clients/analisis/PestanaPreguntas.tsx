// "Preguntas": a conversation answered on this device by the rules over the data already read.
// The rules merge a follow-up with the remembered renewal question and say which stays remembered.
import { Send } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { nucleo, type DatosAnalisis, type IntercambioPregunta, type RangoConsulta } from '../../common/nucleo';
import { Boton } from '../../common/ui/Boton';
import { TextoDeRespuesta } from './Respuesta';
import { TablaRegistros } from './TablaRegistros';

export interface Conversacion {
  intercambios: IntercambioPregunta[];
  recordada: string | null;
}
export const conversacionVacia: Conversacion = { intercambios: [], recordada: null };

interface Props {
  datos: DatosAnalisis;
  rango: RangoConsulta;
  rangoInvalido: boolean;
  conversacion: Conversacion;
  alCambiar(c: Conversacion): void;
  alVerReporte(rango: RangoConsulta): void;
}

export function PestanaPreguntas({ datos, rango, rangoInvalido, conversacion, alCambiar, alVerReporte }: Props) {
  const [texto, setTexto] = useState('');
  const fin = useRef<HTMLDivElement>(null);
  const n = conversacion.intercambios.length;
  useEffect(() => {
    if (n > 0) fin.current?.scrollIntoView?.({ block: 'nearest' });
  }, [n]);

  function enviar(pregunta: string) {
    if (rangoInvalido) return;
    const i = nucleo.intercambioDePregunta(pregunta, datos, conversacion.recordada, rango);
    if (!i) return;
    alCambiar({ intercambios: [...conversacion.intercambios, i], recordada: i.recordada });
    setTexto('');
  }

  return (
    <div className="flex flex-col gap-3">
      <div role="log" aria-label="Conversación del análisis" aria-live="polite" className="flex flex-col gap-3">
        {n === 0 && (
          <div className="rounded-tarjeta border border-borde bg-superficie p-4">
            <p className="text-base font-semibold">¿Qué quieres revisar?</p>
            <p className="text-sm text-texto-2">Consulta el historial de este cliente. Elige un tema o escribe tu pregunta.</p>
            <div className="mt-3 flex flex-wrap gap-2">
              {nucleo.temasSugeridos.map((t) => (
                <Boton key={t.etiqueta} variante="secundario" className="h-8" disabled={rangoInvalido} title={t.pregunta} onClick={() => enviar(t.pregunta)}>
                  {t.etiqueta}
                </Boton>
              ))}
            </div>
            <p className="mt-3 text-xs text-texto-2">
              <strong>Para evaluar una propuesta</strong> Indica capital, total y plazo: «Pide 2000, total 2800 en 14 semanas».
            </p>
          </div>
        )}
        {conversacion.intercambios.map((i, k) => (
          <div key={k} className="flex flex-col gap-2">
            <p className="max-w-[85%] self-end rounded-tarjeta bg-acento px-3 py-2 text-sm text-sobre-acento whitespace-pre-wrap break-words">{i.pregunta}</p>
            <article className="rounded-tarjeta border border-borde bg-superficie p-4" aria-label={i.respuesta.titulo}>
              <p className="text-[11px] font-semibold uppercase tracking-wide text-texto-2">Análisis del historial</p>
              <h4 className="mb-2 text-base font-semibold">{i.respuesta.titulo}</h4>
              <TextoDeRespuesta texto={i.respuesta.texto} />
              {i.respuesta.fuentes.length > 0 && (
                <details className="mt-3">
                  <summary className="cursor-pointer text-sm font-medium text-acento">
                    Ver {i.respuesta.fuentes.length} movimiento(s) de respaldo
                  </summary>
                  <div className="mt-2">
                    <TablaRegistros filas={i.respuesta.fuentes.map((r) => nucleo.filaDeRegistro(r))} />
                  </div>
                </details>
              )}
              {i.respuesta.reporte && i.respuesta.rangoReporte && (
                <Boton variante="secundario" className="mt-3 h-8" onClick={() => alVerReporte(i.respuesta.rangoReporte!)}>
                  Ver este reporte
                </Boton>
              )}
            </article>
          </div>
        ))}
        <div ref={fin} />
      </div>
      <form
        className="sticky bottom-0 flex items-end gap-2 border-t border-borde bg-superficie pt-3"
        onSubmit={(e) => {
          e.preventDefault();
          enviar(texto);
        }}
      >
        <label className="flex-1">
          <span className="sr-only">Pregunta sobre el cliente</span>
          <textarea
            aria-label="Pregunta sobre el cliente"
            value={texto}
            maxLength={1500}
            rows={2}
            placeholder="Escribe tu pregunta…"
            onChange={(e) => setTexto(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.shiftKey) {
                e.preventDefault();
                enviar(texto);
              }
            }}
            className="w-full resize-none rounded-control border border-borde bg-fondo px-3 py-2 text-sm focus:outline-2 focus:outline-acento"
          />
        </label>
        <Boton type="submit" aria-label="Enviar pregunta" disabled={!texto.trim() || rangoInvalido} icono={<Send className="size-4" aria-hidden />} />
      </form>
    </div>
  );
}
