import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render } from '@testing-library/react';
import icono from '../recursos/icono.svg';
import { LogoNegocio } from './logo';

function mostrar(logoRuta: string | null, enlace?: string | null) {
  const cache = new QueryClient();
  if (enlace !== undefined) cache.setQueryData(['logo', logoRuta], enlace);
  const { container } = render(
    <QueryClientProvider client={cache}>
      <LogoNegocio empresa={{ logoRuta }} />
    </QueryClientProvider>,
  );
  return container.querySelector('img')!;
}

describe('logo del negocio', () => {
  it('sin logo muestra el icono de la aplicación', () => {
    expect(mostrar(null).getAttribute('src')).toBe(icono);
  });

  it('con su enlace firmado muestra el logo, y el icono si la imagen no se puede leer', () => {
    const img = mostrar('e1/logo.png', 'https://nube/firmado/logo.png');
    expect(img.getAttribute('src')).toBe('https://nube/firmado/logo.png');
    fireEvent.error(img);
    expect(img.getAttribute('src')).toBe(icono);
  });

  it('sin enlace (el archivo no se pudo firmar) muestra el icono', () => {
    expect(mostrar('e1/logo.png', null).getAttribute('src')).toBe(icono);
  });
});
