// The rules module '@nucleo' is typed by build/nucleo/nucleo.d.mts, generated with the module
// (see the "paths" entry in tsconfig.json).

// The program's version, from the VERSION file at build time.
declare const __VERSION_PROGRAMA__: string;
