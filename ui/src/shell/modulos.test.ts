import { gruposDeLaHoja, gruposVisibles, masResaltado, moduloDeRuta, modulosDeAccesoRapido, tituloDeRuta } from './modulos';

const titulos = (grupos: { titulo: string; modulos: { titulo: string }[] }[]) =>
  grupos.map((g) => `${g.titulo}: ${g.modulos.map((x) => x.titulo).join(', ')}`);

describe('módulo de una ruta', () => {
  it.each([
    ['/', 'dashboard'],
    ['/clientes', 'clientes'],
    ['/clientes/17', 'clientes'],
    ['/cobranza/abc-1', 'cobranza'],
    ['/historiales/9', 'historiales'],
    ['/caja', 'caja'],
    ['/administracion', 'administracion'],
    ['/turno', 'turno'],
  ])('%s pertenece a %s', (ruta, clave) => {
    expect(moduloDeRuta(ruta)?.clave).toBe(clave);
  });

  it.each(['/xyz', '/clientesx', '/tablero', '/informesviejos/2', ''])('%s no pertenece a ninguno', (ruta) => {
    expect(moduloDeRuta(ruta)).toBeNull();
    expect(tituloDeRuta(ruta)).toBe('Tandara');
  });

  it('solo "/" resalta el Dashboard: ninguna otra ruta cae en él por prefijo', () => {
    expect(moduloDeRuta('/cobranza')?.clave).toBe('cobranza');
    expect(moduloDeRuta('/x/y')).toBeNull();
  });

  it('el título sigue al módulo', () => {
    expect(tituloDeRuta('/caja')).toBe('Caja / Finanzas');
    expect(tituloDeRuta('/turno')).toBe('Cerrar turno');
  });
});

describe('módulos según el rol', () => {
  it('el administrador ve los cinco grupos en orden', () => {
    expect(titulos(gruposVisibles('administrador'))).toEqual([
      'Operación: Dashboard, Cobranza, Atrasados, Cerrar turno',
      'Clientes: Clientes, Historiales',
      'Análisis: Informes, Caja / Finanzas',
      'Base de datos: Importar, Exportar',
      'Sistema: Administración',
    ]);
  });

  it('un cajero no ve "Base de datos" ni "Sistema", ni en la barra ni en la hoja', () => {
    expect(gruposVisibles('cajero').map((g) => g.titulo)).toEqual(['Operación', 'Clientes', 'Análisis']);
    expect(titulos(gruposDeLaHoja('cajero'))).toEqual(['Clientes: Clientes', 'Análisis: Informes, Caja / Finanzas']);
  });

  it('la hoja "Más" deja fuera los accesos rápidos y el cierre de turno', () => {
    expect(titulos(gruposDeLaHoja('administrador'))).toEqual([
      'Clientes: Clientes',
      'Análisis: Informes, Caja / Finanzas',
      'Base de datos: Importar, Exportar',
      'Sistema: Administración',
    ]);
  });

  it('la barra inferior lleva los cuatro accesos rápidos en su orden', () => {
    expect(modulosDeAccesoRapido('cajero').map((x) => x.clave)).toEqual(['dashboard', 'cobranza', 'atrasados', 'historiales']);
  });
});

describe('resaltado de "Más"', () => {
  it.each([
    ['/informes', false, true],
    ['/clientes/4', false, true],
    ['/administracion', false, true],
    ['/turno', false, false],
    ['/atrasados', false, false],
    ['/', false, false],
    ['/xyz', false, false],
    ['/turno', true, true],
  ])('en %s con la hoja abierta=%s: %s', (ruta, abierta, esperado) => {
    expect(masResaltado(abierta, moduloDeRuta(ruta))).toBe(esperado);
  });
});
