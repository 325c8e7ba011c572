// What other modules open: the analysis dialog of one client.
export { DialogoAnalisisCliente, type ClienteDelAnalisis } from './DialogoAnalisisCliente';
