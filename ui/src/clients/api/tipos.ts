// The client records live with the data layer (common/datos/registros.ts), which reads them;
// this path stays for the module's own code.
export * from '../../common/datos/registros';
