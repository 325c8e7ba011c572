declare module '@nucleo' {
  const crearNucleo: () => Promise<unknown>;
  export default crearNucleo;
}

// The program's version, from the VERSION file at build time.
declare const __VERSION_PROGRAMA__: string;
